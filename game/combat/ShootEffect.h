#pragma once
// A muzzle flash: hidden when created; each time its object is shown it hides itself again
// after autoDesactivateDelay seconds. Ranged weapons only show it.
#include "engine/core/Component.h"

namespace game::CombatSystem2D {

class ShootEffect : public engine::Component {
  ENGINE_CLASS(ShootEffect)
 public:
  float autoDesactivateDelay = 1;
  bool autoDesactivateRunning = false;

  void OnPreActivatationPoolObject() {}
  void OnStartPoolObject() { StartRoutine(_Countdown()); }
  void OnPostActivatationPoolObject() { StartRoutine(_Countdown()); }

  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine _Countdown();
};

}  // namespace game::CombatSystem2D
