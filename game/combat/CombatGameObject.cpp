/*
 * Supplies what weapons have in common: a listener that is told about contacts, and a default
 * holder. The listener is kept as a Ref and resolved at each contact, so a missing one is simply
 * skipped.
 */
#include "game/combat/CombatGameObject.h"

#include "engine/content/Registry.h"
#include "game/combat/CombatServices.h"
#include "game/combat/ReporterField.h"
#include "game/flow/ServiceLinks.h"

namespace game::CombatSystem2D {

void CombatGameObject::SetWeaponCombatListener(IDamageReporter* listener) { combatGameObject = RefTo(listener); }

void CombatGameObject::OnHitTarget() {
  // The 1 is a fixed signal, not damagePoints; the damage to the struck object is dealt separately
  // by the weapon.
  if (IDamageReporter* l = combatGameObject.Get()) l->TakeDamage(1);
}

void CombatGameObject::Start() {
  // A holder set before Start is kept. Until Start has run weaponHolder may be null, and a
  // subclass that overrides Start must call this one to get the default.
  if (!weaponHolder) weaponHolder = CombatServices::FindHero();
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::CombatGameObject;
ENGINE_REGISTER_COMPONENT(CombatGameObject, "CombatSystem2D.CombatGameObject",
  r.Field("targetLayerMask", &CombatGameObject::targetLayerMask);
  r.Field("targetTags", &CombatGameObject::targetTags);
  r.Field("targetTagOptions", &CombatGameObject::targetTagOptions);
  r.Field("weaponHolder", &CombatGameObject::weaponHolder);
  r.Setter("combatGameObject", game::CombatSystem2D::ReporterSetter<CombatGameObject, &CombatGameObject::combatGameObject>);
  r.Field("weaponHolderLookingDirection", &CombatGameObject::weaponHolderLookingDirection);
  r.Field("weaponHolderLookingRight", &CombatGameObject::weaponHolderLookingRight);
  r.Field("damagePoints", &CombatGameObject::damagePoints);)
