/*
 * Fires once per Attack() and keeps isShooting raised through the cool-down, which is what turns
 * further attacks away.
 */
#include "game/combat/OneShootController.h"

#include "engine/content/Registry.h"

namespace game::CombatSystem2D {

void OneShootController::Attack() {
  if (isShooting) return;
  BeginShoot();
  StartRoutine(_Pattern());
}

engine::Routine OneShootController::_Pattern() {
  Shoot();
  co_await engine::WaitForSeconds(shootRate);
  // Reopens the weapon for the next Attack(). It also stops this routine, so it has to remain the
  // last step.
  StopShooting();
}

}  // namespace game::CombatSystem2D

using namespace game::CombatSystem2D;
ENGINE_REGISTER_COMPONENT(OneShootController, "CombatSystem2D.OneShootController", r.Base<CombatRangedGameObject>();)
ENGINE_REGISTER_COMPONENT(HeavyLauncherController, "CombatSystem2D.HeavyLauncherController", r.Base<CombatRangedGameObject>();)
ENGINE_REGISTER_COMPONENT(SpellLauncherController, "CombatSystem2D.SpellLauncherController", r.Base<CombatRangedGameObject>();)
