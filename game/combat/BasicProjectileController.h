#pragma once
// The plain bullet: removed when it slows down (with the impact effect and a smooth shake);
// on its first hit it keeps flying with its collider off and is removed 0.1 s later.
#include "game/combat/ProjectileGameObject.h"

namespace game::CombatSystem2D {

class BasicProjectileController : public ProjectileGameObject {
  ENGINE_CLASS(BasicProjectileController)
 public:
  static constexpr float kDestroyAfterHit = 0.1f;

  void Update() override;

 protected:
  void OnTargetHit() override {}
  void OnEndTargetHit() override;
};

// A projectile with no behaviour beyond the base's (its name is kept for the templates).
class TargetChaser : public ProjectileGameObject {
  ENGINE_CLASS(TargetChaser)
 public:
  void OnAwakeGameObject() override {}

 protected:
  void OnTargetHit() override {}
};

}  // namespace game::CombatSystem2D
