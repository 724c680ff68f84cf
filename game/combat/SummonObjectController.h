#pragma once
// Damaging spell parts.
//   SummonObjectController  a summoned spell: it shows its warning effect for feedbackDuration
//     (harmless), then its spell for aliveDuration (harmful), then goes. With
//     putInNearestEnemy it first moves onto the enemy nearest to the hero.
//   CommonSpell  a part of a spell holder; with canBeDestroyed it goes at its first hit (the
//     hit still deals its damage).
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/CollideableGameObject.h"

namespace game::CombatSystem2D {

class SummonObjectController : public CollideableGameObject {
  ENGINE_CLASS(SummonObjectController)
 public:
  // Enemies this far from the hero or farther are never chosen.
  static constexpr float kNearestBound = 11111;

  bool putInNearestEnemy = false;
  float feedbackDuration = 0.2f;
  engine::Ref<engine::GameObject> feedBackEffectObject;
  engine::Ref<engine::GameObject> spellObject;
  float aliveDuration = 0;

  // The index of the enemy strictly nearest to the hero (the first of equals), or -1.
  static int NearestEnemy(engine::Vec2 hero, const std::vector<engine::Vec2>& enemies);

  void Awake() override;

 protected:
  void OnTargetHit() override {}

 private:
  void _PutInNearestEnemy();
  engine::Routine _Phases();
};

class CommonSpell : public CollideableGameObject {
  ENGINE_CLASS(CommonSpell)
 public:
  bool canBeDestroyed = false;

 protected:
  void OnTargetHit() override;
};

}  // namespace game::CombatSystem2D
