/*
 * Fires a timed burst from one Attack call: Attack checks isShooting, calls BeginShoot and leaves
 * the rest to the _Pattern routine, which ends with StopShooting. Subclasses change what one shot
 * is by overriding Fire, while the timing stays here.
 */
#include "game/combat/SemiAutomaticLauncherController.h"

#include "engine/content/Registry.h"

namespace game::CombatSystem2D {

void SemiAutomaticLauncherController::Attack() {
  if (isShooting) return;
  BeginShoot();
  StartRoutine(_Pattern());
}

engine::Routine SemiAutomaticLauncherController::_Pattern() {
  // With 3 shots, shootRate 0.2 and activationDelay 1, shots fall at 0, 0.2 and 0.4; the wait
  // after the last one also counts, so StopShooting comes at about 1.6.
  for (int i = 0; i < shootsPerDeltaSecond; ++i) {
    Fire();
    co_await engine::WaitForSeconds(shootRate);
  }
  co_await engine::WaitForSeconds(activationDelay);
  StopShooting();
}

}  // namespace game::CombatSystem2D

using namespace game::CombatSystem2D;
ENGINE_REGISTER_COMPONENT(SemiAutomaticLauncherController, "CombatSystem2D.SemiAutomaticLauncherController",
  r.Base<CombatRangedGameObject>();
  r.Field("activationDelay", &SemiAutomaticLauncherController::activationDelay);
  r.Field("shootsPerDeltaSecond", &SemiAutomaticLauncherController::shootsPerDeltaSecond);)
ENGINE_REGISTER_COMPONENT(MultiCannonSemiAutomaticGunController, "CombatSystem2D.MultiCannonSemiAutomaticGunController",
  r.Base<SemiAutomaticLauncherController>();
  r.Field("cannonsNumber", &MultiCannonSemiAutomaticGunController::cannonsNumber);
  r.Field("deltaAngle", &MultiCannonSemiAutomaticGunController::deltaAngle);
  r.Field("initialAngle", &MultiCannonSemiAutomaticGunController::initialAngle);)
