#pragma once
// The frames-per-second counter in the screen's bottom left corner, shown while the options
// ask for it (template "UI/FpsCounter", kept across scene loads). It counts frames over half
// a second of real time, so it reads the same on a paused page.
#include "engine/ui/Text.h"

namespace game {

class FpsCounter : public engine::Component {
  ENGINE_CLASS(FpsCounter)
 public:
  static constexpr const char* kTemplate = "UI/FpsCounter";
  // Makes the counter exist exactly while GameOptions::ShowFps() says so.
  static void Sync();
  static FpsCounter* Find();

  engine::Ref<engine::Text> text;

  void Awake() override;
  void Update() override;

 private:
  int _frames = 0;
  float _elapsed = 0;
};

}  // namespace game
