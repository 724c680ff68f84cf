#pragma once
// A missile that chases the hero (the object tagged "Player"): it may first rise straight up
// for goUpDuration, and chases once Attack() launches it, towards the hero's position plus a
// random offset drawn at creation. Without a hero it keeps its last direction.
#include "game/combat/ProjectileGameObject.h"

namespace game::CombatSystem2D {

class PlayerChaserProjectile : public ProjectileGameObject {
  ENGINE_CLASS(PlayerChaserProjectile)
 public:
  engine::Vec2 offsetDirectionMin;
  engine::Vec2 offsetDirectionMax;
  engine::Vec2 offset;
  engine::Vec2 direction;
  float distance = 0;
  float force = 10;
  float goUpSpeed = 2;
  float goUpDuration = 2;
  bool calculateDirectionOnAwake = false;
  bool launching = false;
  bool goUp = false;

  void Attack() override;
  void Attack(float delay) override;
  void OnAwake() override;
  void Update() override;

 protected:
  void OnTargetHit() override {}
  void OnEndApplyDamage() override;
  void OnEndTargetHit() override;

 private:
  void _AimAtHero();
  engine::Routine _GoUp();
  engine::Routine _AttackLater(float delay);
  bool _expiryScheduled = false;
};

}  // namespace game::CombatSystem2D
