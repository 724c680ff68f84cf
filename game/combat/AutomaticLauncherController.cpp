/*
 * Drives two kinds of launcher with coroutines: Attack calls BeginShoot and then starts _Pattern,
 * which fires, waits and looks at isShooting again. Both patterns choose their mode once, from
 * deltaSecond at the start, so changing it between zero and non-zero does not switch a running
 * loop. The wait times and the burst size are read afresh as the loop goes on.
 */
#include "game/combat/AutomaticLauncherController.h"

#include "engine/content/Registry.h"

namespace game::CombatSystem2D {

void AutomaticLauncherController::Attack() {
  BeginShoot();
  StartRoutine(_Pattern());
}

engine::Routine AutomaticLauncherController::_Pattern() {
  if (deltaSecond == 0) {
    while (isShooting) {
      Shoot();
      co_await engine::WaitForSeconds(shootRate);
    }
    co_return;
  }
  while (isShooting) {
    // isShooting is tested between bursts, not inside one. With 3 shots, shootRate 0.2 and
    // deltaSecond 1, shots come at 0, 0.2 and 0.4 s and the next burst at 1.6 s, because the wait
    // after the last shot is added to the pause. A count of 0 or less leaves just the pause.
    for (int i = 0; i < shootsPerDeltaSecond; ++i) {
      Shoot();
      co_await engine::WaitForSeconds(shootRate);
    }
    co_await engine::WaitForSeconds(deltaSecond);
  }
}

void MultiCannonMachinegunController::Attack() {
  BeginShoot();
  StartRoutine(_Pattern());
}

engine::Routine MultiCannonMachinegunController::_Pattern() {
  if (deltaSecond == 0) {
    ShootVolley(cannonsNumber, initialAngle, deltaAngle);
    co_await engine::WaitForSeconds(shootRate);
    // The single volley ends the shooting state by itself after shootRate, without a call to
    // StopAttack.
    StopShooting();
    co_return;
  }
  while (isShooting) {
    for (int i = 0; i < shootsPerDeltaSecond; ++i) {
      ShootVolley(cannonsNumber, initialAngle, deltaAngle);
      co_await engine::WaitForSeconds(shootRate);
    }
    co_await engine::WaitForSeconds(deltaSecond);
  }
}

}  // namespace game::CombatSystem2D

using namespace game::CombatSystem2D;
ENGINE_REGISTER_COMPONENT(AutomaticLauncherController, "CombatSystem2D.AutomaticLauncherController",
  r.Base<CombatRangedGameObject>();
  r.Field("deltaSecond", &AutomaticLauncherController::deltaSecond);
  r.Field("shootsPerDeltaSecond", &AutomaticLauncherController::shootsPerDeltaSecond);)
ENGINE_REGISTER_COMPONENT(MultiCannonMachinegunController, "CombatSystem2D.MultiCannonMachinegunController",
  r.Base<CombatRangedGameObject>();
  r.Field("deltaSecond", &MultiCannonMachinegunController::deltaSecond);
  r.Field("shootsPerDeltaSecond", &MultiCannonMachinegunController::shootsPerDeltaSecond);
  r.Field("cannonsNumber", &MultiCannonMachinegunController::cannonsNumber);
  r.Field("deltaAngle", &MultiCannonMachinegunController::deltaAngle);
  r.Field("initialAngle", &MultiCannonMachinegunController::initialAngle);)
