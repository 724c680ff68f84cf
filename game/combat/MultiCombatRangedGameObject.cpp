/*
 * Passes the holder and the attack and stop orders on to each weapon in the list, skipping
 * references that are empty.
 */
#include "game/combat/MultiCombatRangedGameObject.h"

#include "engine/content/Registry.h"

namespace game::CombatSystem2D {

// The base version is not called, so the group's own weaponHolder is left unset here; the members
// receive theirs.
void MultiCombatRangedGameObject::Initialize(IDamageReporter* listener, engine::GameObject* holder) {
  for (auto& w : combatRanngedObjects)
    if (CombatRangedGameObject* weapon = w.Get()) weapon->Initialize(listener, holder);
}

void MultiCombatRangedGameObject::Attack() {
  // Raises the flag of the group alone; each member goes by its own isShooting.
  BeginShoot();
  for (auto& w : combatRanngedObjects)
    if (CombatRangedGameObject* weapon = w.Get()) weapon->Attack();
}

// Members whose StopAttack() is empty, such as the one-shot launchers, still finish their pattern.
void MultiCombatRangedGameObject::StopAttack() {
  StopShooting();
  for (auto& w : combatRanngedObjects)
    if (CombatRangedGameObject* weapon = w.Get()) weapon->StopAttack();
}

}  // namespace game::CombatSystem2D

using namespace game::CombatSystem2D;
ENGINE_REGISTER_COMPONENT(MultiCombatRangedGameObject, "CombatSystem2D.MultiCombatRangedGameObject",
  r.Base<CombatRangedGameObject>();
  r.Field("combatRanngedObjects", &MultiCombatRangedGameObject::combatRanngedObjects);)
