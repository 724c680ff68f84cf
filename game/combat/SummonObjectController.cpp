/*
 * Times a summoned spell from warning to removal and handles the hit of a simple spell part. Awake
 * may first move the object onto an enemy, then starts _Phases, which shows the warning, turns
 * damage on, swaps the warning for the spell and schedules the removal. canApplyDamage marks the
 * border between the harmless and the harmful phase.
 */
#include "game/combat/SummonObjectController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

int SummonObjectController::NearestEnemy(engine::Vec2 hero, const std::vector<engine::Vec2>& enemies) {
  int best = -1;
  float bound = kNearestBound;
  for (size_t i = 0; i < enemies.size(); ++i) {
    const float d = engine::Vec2::Distance(hero, enemies[i]);
    // The strict comparison keeps the first of equals: distances 5, 3 and 3 give index 1. An empty
    // list, or one with nothing nearer than kNearestBound, leaves -1.
    if (d < bound) {
      bound = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void SummonObjectController::Awake() {
  if (putInNearestEnemy) _PutInNearestEnemy();
  StartRoutine(_Phases());
}

void SummonObjectController::_PutInNearestEnemy() {
  engine::Runtime& rt = gameObject()->runtime();
  engine::GameObject* hero = rt.FindWithTag("Player");
  if (!hero) return;
  const std::vector<engine::GameObject*> enemies = rt.FindGameObjectsWithTag("Enemy");
  std::vector<engine::Vec2> at;
  // Positions are added in the order of enemies, so the index from NearestEnemy fits both lists.
  // With no hero or no eligible enemy the object stays where it was summoned.
  for (engine::GameObject* e : enemies) at.push_back(e->transform().position().xy());
  const int i = NearestEnemy(hero->transform().position().xy(), at);
  if (i >= 0) transform().SetPosition(enemies[static_cast<size_t>(i)]->transform().position());
}

engine::Routine SummonObjectController::_Phases() {
  canApplyDamage = false;
  if (feedBackEffectObject) feedBackEffectObject->SetActive(true);
  co_await engine::WaitForSeconds(feedbackDuration);
  canApplyDamage = true;
  // The impact effect belongs where the warning was shown, which may differ from this object's own
  // position; that position is the fallback when there is no warning object.
  const engine::Vec3 warningAt = feedBackEffectObject ? feedBackEffectObject->transform().position() : transform().position();
  if (feedBackEffectObject) feedBackEffectObject->SetActive(false);
  if (spellObject) spellObject->SetActive(true);
  CombatServices::Spawn(impactEffect, warningAt);
  // aliveDuration counts from here, not from Awake: a feedbackDuration of 0.2 and an aliveDuration
  // of 1.5 give about 1.7 seconds in all.
  gameObject()->runtime().Destroy(gameObject(), aliveDuration);
}

void CommonSpell::OnTargetHit() {
  if (canBeDestroyed) gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::CommonSpell;
using game::CombatSystem2D::SummonObjectController;
ENGINE_REGISTER_COMPONENT(SummonObjectController, "CombatSystem2D.SummonObjectController",
  r.Base<game::CombatSystem2D::CollideableGameObject>();
  r.Field("putInNearestEnemy", &SummonObjectController::putInNearestEnemy);
  r.Field("feedbackDuration", &SummonObjectController::feedbackDuration);
  r.Field("feedBackEffectObject", &SummonObjectController::feedBackEffectObject);
  r.Field("spellObject", &SummonObjectController::spellObject);
  r.Field("aliveDuration", &SummonObjectController::aliveDuration);)
ENGINE_REGISTER_COMPONENT(CommonSpell, "CombatSystem2D.CommonSpell",
  r.Base<game::CombatSystem2D::CollideableGameObject>();
  r.Field("canBeDestroyed", &CommonSpell::canBeDestroyed);)
