#pragma once
// Automatic launchers fire until StopAttack(). Each Attack() starts one more firing loop, so
// two calls double the rate. With deltaSecond 0 the automatic launcher shoots every
// shootRate; otherwise it fires bursts of shootsPerDeltaSecond (shootRate apart) separated by
// deltaSecond. The machine-gun fires volleys the same way, but with deltaSecond 0 only one.
#include "game/combat/CombatRangedGameObject.h"

namespace game::CombatSystem2D {

class AutomaticLauncherController : public CombatRangedGameObject {
  ENGINE_CLASS(AutomaticLauncherController)
 public:
  float deltaSecond = 0;
  int shootsPerDeltaSecond = 1;

  void Attack() override;

 private:
  engine::Routine _Pattern();
};

class MultiCannonMachinegunController : public CombatRangedGameObject {
  ENGINE_CLASS(MultiCannonMachinegunController)
 public:
  float deltaSecond = 0;
  int shootsPerDeltaSecond = 1;
  int cannonsNumber = 2;
  float deltaAngle = 12;
  float initialAngle = -60;

  void Attack() override;

 private:
  engine::Routine _Pattern();
};

}  // namespace game::CombatSystem2D
