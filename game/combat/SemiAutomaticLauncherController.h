#pragma once
// Burst launchers: shootsPerDeltaSecond shots (or volleys), each followed by shootRate, then
// a cool-down of activationDelay; Attack() is ignored meanwhile and StopAttack does nothing.
#include "game/combat/CombatRangedGameObject.h"

namespace game::CombatSystem2D {

class SemiAutomaticLauncherController : public CombatRangedGameObject {
  ENGINE_CLASS(SemiAutomaticLauncherController)
 public:
  float activationDelay = 0;
  int shootsPerDeltaSecond = 1;

  void Attack() override;
  void StopAttack() override {}
  void StopAttack(float) override {}

 protected:
  virtual void Fire() { Shoot(); }

 private:
  engine::Routine _Pattern();
};

class MultiCannonSemiAutomaticGunController : public SemiAutomaticLauncherController {
  ENGINE_CLASS(MultiCannonSemiAutomaticGunController)
 public:
  int cannonsNumber = 2;
  float deltaAngle = 12;
  float initialAngle = -60;

 protected:
  void Fire() override { ShootVolley(cannonsNumber, initialAngle, deltaAngle); }
};

}  // namespace game::CombatSystem2D
