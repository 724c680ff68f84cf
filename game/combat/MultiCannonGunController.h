#pragma once
// Fan launchers. MultiCannonGunController fires one volley of cannonsNumber projectiles at
// initialAngle + k * deltaAngle, then cools down for shootRate. RandomLauncherController
// sweeps instead: cannonsNumber - 1 shots starting one deltaAngle past initialAngle,
// shootRate / 10 apart (despite its name it draws no random numbers).
#include "game/combat/CombatRangedGameObject.h"

namespace game::CombatSystem2D {

class MultiCannonGunController : public CombatRangedGameObject {
  ENGINE_CLASS(MultiCannonGunController)
 public:
  int cannonsNumber = 2;
  float deltaAngle = 12;
  float initialAngle = -60;

  void Attack() override;
  void StopAttack() override {}
  void StopAttack(float) override {}

 private:
  engine::Routine _Pattern();
};

class RandomLauncherController : public CombatRangedGameObject {
  ENGINE_CLASS(RandomLauncherController)
 public:
  int cannonsNumber = 2;
  float deltaAngle = 12;
  float initialAngle = -60;

  void Attack() override;
  void StopAttack() override {}
  void StopAttack(float) override {}

 private:
  engine::Routine _Pattern();
};

}  // namespace game::CombatSystem2D
