#pragma once
// Demo: a UI button that plays a sound through its object's audio source and fires a
// particle burst from the object named `burstName`.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class DemoSoundButton : public Component {
  ENGINE_CLASS(DemoSoundButton)
 public:
  AudioClipHandle sound;
  float volumeScale = 1;
  std::string burstName = "Sparks";
  int burstCount = 24;
  int clicks = 0;

  void Awake() override;
  void OnClick();
};

}  // namespace engine
