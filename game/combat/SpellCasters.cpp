/*
 * Passes attack requests from a spell holder to the caster on the same object.
 * SpellHolderController works out the cast position and the facing, then calls one of the caster's
 * two Attack overloads, with or without a direction. The launcher classes add only settings, and
 * the chaser a target; they inherit the base's empty Attack.
 */
#include "game/combat/SpellCasters.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

// The lookup replaces whatever the field held before, so a caster linked there by a template gives
// way to the one on this object, or to null if it has none.
void SpellHolderController::Awake() { spellCasterGameObject = GetComponent<SpellCasterGameObject>(); }

void SpellHolderController::SetTarget(engine::GameObject* target) {
  // Looking the caster up here too lets SetTarget work before Awake has run.
  if (!spellCasterGameObject) spellCasterGameObject = GetComponent<SpellCasterGameObject>();
  // Only a TargetChaserSpellLauncher takes a target; for another caster, or none, the cast yields
  // null and the call has no effect.
  if (auto* chaser = dynamic_cast<TargetChaserSpellLauncher*>(spellCasterGameObject.Get()))
    chaser->SetTargetTransform(target);
}

// Facing is read from the transform's mirroring: not mirrored in X means looking right.
bool SpellHolderController::_IsLookingRight() const { return !transform().IsMirroredX(); }

engine::Vec2 SpellHolderController::GetPivotPosition() const {
  return (pivot ? pivot->transform().position() : transform().position()).xy();
}

void SpellHolderController::Attack() {
  // Without a caster the sound is skipped as well.
  if (!spellCasterGameObject) return;
  CombatServices::PlaySfx(attackSfx);
  const engine::Vec2 p = GetPivotPosition();
  spellCasterGameObject->Attack(engine::Vec3{p.x, p.y, 0}, _IsLookingRight());
}

void SpellHolderController::Attack(engine::Vec3 direction) {
  if (!spellCasterGameObject) return;
  // The pivot's z is dropped and the cast position gets z 0. Unlike the overload without a
  // direction, this one plays no attack sound.
  const engine::Vec2 p = GetPivotPosition();
  spellCasterGameObject->Attack(engine::Vec3{p.x, p.y, 0}, direction, _IsLookingRight());
}

}  // namespace game::CombatSystem2D

using namespace game::CombatSystem2D;
ENGINE_REGISTER_COMPONENT(SpellCasterGameObject, "CombatSystem2D.SpellCasterGameObject")
ENGINE_REGISTER_COMPONENT(ParabolicSpellLauncher, "CombatSystem2D.ParabolicSpellLauncher",
  r.Base<SpellCasterGameObject>();
  r.Field("force", &ParabolicSpellLauncher::force);
  r.Field("angle", &ParabolicSpellLauncher::angle);)
ENGINE_REGISTER_COMPONENT(TargetChaserSpellLauncher, "CombatSystem2D.TargetChaserSpellLauncher",
  r.Base<SpellCasterGameObject>();
  r.Field("force", &TargetChaserSpellLauncher::force);
  r.Field("pivotPosition", &TargetChaserSpellLauncher::pivotPosition);
  r.Field("targetTransform", &TargetChaserSpellLauncher::targetTransform);)
ENGINE_REGISTER_COMPONENT(PlayerChaserSpellLauncher, "CombatSystem2D.PlayerChaserSpellLauncher",
  r.Base<SpellCasterGameObject>();
  r.Field("force", &PlayerChaserSpellLauncher::force);)
ENGINE_REGISTER_COMPONENT(SpellFireLauncher, "CombatSystem2D.SpellFireLauncher",
  r.Base<SpellCasterGameObject>();
  r.Field("force", &SpellFireLauncher::force);
  r.Field("upForce", &SpellFireLauncher::upForce);)
ENGINE_REGISTER_COMPONENT(SpiderWebLauncher, "CombatSystem2D.SpiderWebLauncher",
  r.Base<SpellCasterGameObject>();
  r.Field("force", &SpiderWebLauncher::force);)
ENGINE_REGISTER_COMPONENT(SpellHolderController, "CombatSystem2D.SpellHolderController",
  r.Field("spellCasterGameObject", &SpellHolderController::spellCasterGameObject);
  r.Field("pivot", &SpellHolderController::pivot);
  r.Field("attackSfx", &SpellHolderController::attackSfx);)
ENGINE_REGISTER_COMPONENT(SpellGameObject, "CombatSystem2D.SpellGameObject")
