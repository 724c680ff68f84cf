#pragma once
// The two-state animation of a UI element's opacity ("FadeIn", "FadeOut"), for texts that
// come and go such as the HUD's level name. It drives the alpha of every graphic on its
// object; Play restarts the state from its beginning.
#include <string>

#include "engine/core/Component.h"

namespace game {

class UIFadeAnimation : public engine::Component {
  ENGINE_CLASS(UIFadeAnimation)
 public:
  float fadeInTime = 0.5f;
  float fadeOutTime = 0.5f;
  bool unscaledTime = false;

  // False (and one log line) for a state other than "FadeIn" and "FadeOut".
  bool Play(const std::string& state);
  const std::string& currentState() const { return _state; }
  float alpha() const { return _alpha; }

  void Update() override;

 private:
  void _Apply();
  std::string _state;
  float _alpha = 0, _from = 0, _to = 0, _elapsed = 0, _duration = 0;
};

}  // namespace game
