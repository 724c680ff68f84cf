/*
 * Supplies the timing of two fan launchers. Attack() raises isShooting and starts one pattern
 * routine, which lowers the flag after its cool-down; an Attack() arriving in between is dropped.
 */
#include "game/combat/MultiCannonGunController.h"

#include "engine/content/Registry.h"

namespace game::CombatSystem2D {

void MultiCannonGunController::Attack() {
  if (isShooting) return;
  BeginShoot();
  StartRoutine(_Pattern());
}

engine::Routine MultiCannonGunController::_Pattern() {
  ShootVolley(cannonsNumber, initialAngle, deltaAngle);
  co_await engine::WaitForSeconds(shootRate);
  // Must stay the last step: StopShooting() stops every routine of this weapon, this one included,
  // so a wait placed after it would not resume.
  StopShooting();
}

void RandomLauncherController::Attack() {
  if (isShooting) return;
  BeginShoot();
  StartRoutine(_Pattern());
}

engine::Routine RandomLauncherController::_Pattern() {
  float angle = initialAngle;
  // The angle is advanced before each shot: four cannons from -60 in steps of 12 fire at -48, -36
  // and -24, and the default two fire once, at -48. With one or fewer nothing is fired, yet the
  // cool-down still runs.
  for (int i = 1; i < cannonsNumber; ++i) {
    angle += deltaAngle;
    Shoot(CalculateShootDirection(angle));
    co_await engine::WaitForSeconds(shootRate * 0.1f);
  }
  co_await engine::WaitForSeconds(shootRate);
  StopShooting();
}

}  // namespace game::CombatSystem2D

using namespace game::CombatSystem2D;
ENGINE_REGISTER_COMPONENT(MultiCannonGunController, "CombatSystem2D.MultiCannonGunController",
  r.Base<CombatRangedGameObject>();
  r.Field("cannonsNumber", &MultiCannonGunController::cannonsNumber);
  r.Field("deltaAngle", &MultiCannonGunController::deltaAngle);
  r.Field("initialAngle", &MultiCannonGunController::initialAngle);)
ENGINE_REGISTER_COMPONENT(RandomLauncherController, "CombatSystem2D.RandomLauncherController",
  r.Base<CombatRangedGameObject>();
  r.Field("cannonsNumber", &RandomLauncherController::cannonsNumber);
  r.Field("deltaAngle", &RandomLauncherController::deltaAngle);
  r.Field("initialAngle", &RandomLauncherController::initialAngle);)
