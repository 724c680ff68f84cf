#pragma once
// The on-screen controls of touch devices (template "UI/AndroidControls"): while this canvas
// lives, the input service's touch overlay is on and the hero reads its "Joystick" axis and
// "Attack" / "Dash" buttons. The game manager removes it when the game is won.
#include "engine/core/Component.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/flow/ServiceLinks.h"

namespace game {

class JoysticksUIController : public engine::Component, public ITouchControls {
  ENGINE_CLASS(JoysticksUIController)
 public:
  // Searched while empty; otherwise built from its template.
  static JoysticksUIController* instance();

  engine::Ref<CanvasFadeEffect> canvasFadeEffect;

  void HideControls() override;
  void ShowControls() {}
  engine::Routine _HideControls();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool _touchOn = false;
};

}  // namespace game
