/*
 * Turns an attack order into projectiles in flight. Attack() starts a routine that fires for as
 * long as isShooting holds, so BeginShoot() has to come first or the loop ends without a shot.
 * Each shot passes through Shoot(direction), which checks template and ammunition, spawns the
 * projectile, hands it its targets and damage and sets its velocity. The aim comes from
 * CalculateShootDirection, which needs the holder stored by Initialize.
 */
#include "game/combat/CombatRangedGameObject.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatServices.h"
#include "game/combat/ProjectileGameObject.h"

namespace game::CombatSystem2D {

namespace {
// Y angle in [0, 360), so a mirrored holder reads 180 however its angles were produced.
float _NormalisedDegrees(float a) {
  // fmod keeps the sign of its input, hence the second step: -180 stays -180 and becomes 180 by
  // adding 360, while 540 gives 180 directly.
  float r = std::fmod(a, 360.f);
  return r < 0 ? r + 360.f : r;
}
}  // namespace

void CombatRangedGameObject::Initialize(IDamageReporter*, engine::GameObject* holder) { weaponHolder = holder; }

void CombatRangedGameObject::Attack() { StartRoutine(_HandleShoot()); }

engine::Routine CombatRangedGameObject::_HandleShoot() {
  // The wait comes before the shot, so with a shootRate of 0.5 the first projectile leaves half a
  // second after Attack(), not at once.
  while (isShooting) {
    co_await engine::WaitForSeconds(shootRate);
    Shoot();
  }
}

void CombatRangedGameObject::StopAttack() { StopShooting(); }
void CombatRangedGameObject::StopAttack(float) { StopShooting(); }

void CombatRangedGameObject::StopShooting() {
  // Clearing the flag alone is not enough: _HandleShoot tests it before its wait and not after, so
  // a routine already waiting would still fire once more.
  isShooting = false;
  StopAllRoutines();
}

void CombatRangedGameObject::CalculateShootDirection() { shootDirection = CalculateShootDirection(0); }

engine::Vec3 CombatRangedGameObject::CalculateShootDirection(float deltaAngle) const {
  engine::GameObject* holder = weaponHolder.Get();
  if (!holder) return {};
  float z = transform().eulerAngles().z;
  bool facesLeft = _NormalisedDegrees(holder->transform().eulerAngles().y) == 180.f;
  // Mirroring applies to the sum, so a fan keeps its shape on both sides: with z = 30 and
  // deltaAngle = 10 the shot leaves at 40 degrees facing right and at 180 - 40 = 140 facing left,
  // the same height with x reversed.
  float angle = (!facesLeft || notTakeRotationYHolder) ? z + deltaAngle : 180.f - (z + deltaAngle);
  return {std::cos(angle * 0.017453292f), std::sin(angle * 0.017453292f), 0};
}

void CombatRangedGameObject::Shoot() {
  shootDirection = CalculateShootDirection(0);
  Shoot(shootDirection);
}

void CombatRangedGameObject::_Shake() const {
  switch (weaponWeight) {
    case WeaponWeight::Midle: CombatServices::ShakeSmooth(); break;
    case WeaponWeight::Heavy: CombatServices::ShakeMedium(); break;
    case WeaponWeight::VeryHeavy: CombatServices::ShakeHeavy(); break;
    case WeaponWeight::Light: break;
  }
}

void CombatRangedGameObject::Shoot(engine::Vec3 direction) {
  // Records the weapon's own aim, not the direction passed in, and does so even when no shot
  // follows. During a volley it therefore does not show the angle of the single projectile.
  shootDirection = CalculateShootDirection(0);
  if (projectilePrefab.empty()) return;
  // Tested before the sound and the effect, so an empty weapon stays silent.
  if (amountAmmoType == AmountAmmoType::HasLimit && ammoNumber <= 0) return;
  CombatServices::PlaySfx(attackSfx);
  if (ShootEffect* fx = shootEffect.Get()) fx->gameObject()->SetActive(true);
  engine::GameObject* go = CombatServices::Spawn(projectilePrefab, transform().position());
  if (!go) return;
  // Ammunition is taken only once the spawn has succeeded; a template that cannot be built costs
  // no round.
  if (amountAmmoType == AmountAmmoType::HasLimit) --ammoNumber;
  auto* projectile = go->GetComponent<ProjectileGameObject>();
  if (!projectile) return;
  projectile->InitializeComponent(targetTags, targetLayerMask, damagePoints);
  shootDirection = CalculateShootDirection(0);
  _Shake();
  engine::Vec2 aim = direction.xy();
  engine::Vec2 v = aim * shootForce;
  // With aim (1, 0) and shootForce 22 the base velocity is (22, 0). An externForce of (0, 3) lies
  // about 3.16 from the aim and is added, giving (22, 3); one of (0, 0) lies exactly 1 away and
  // (1, 0.5) only 0.5, so neither is added.
  if (engine::Vec2::Distance(aim, externForce) > 1) v += externForce;
  projectile->Shoot(v);
}

void CombatRangedGameObject::ShootVolley(int cannonsNumber, float initialAngle, float deltaAngle) {
  // Three cannons from -60 in steps of 12 fire at -60, -48 and -36. Each shot checks and uses
  // ammunition by itself, so with two rounds left only the first two leave. A count of zero or
  // less fires nothing.
  for (int k = 0; k < cannonsNumber; ++k)
    Shoot(CalculateShootDirection(initialAngle + static_cast<float>(k) * deltaAngle));
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::CombatRangedGameObject;
ENGINE_REGISTER_COMPONENT(CombatRangedGameObject, "CombatSystem2D.CombatRangedGameObject",
  r.Base<game::CombatSystem2D::CombatGameObject>();
  r.Field("amountAmmoType", &CombatRangedGameObject::amountAmmoType);
  r.Field("weaponWeight", &CombatRangedGameObject::weaponWeight);
  r.Field("ammoNumber", &CombatRangedGameObject::ammoNumber);
  r.Field("notTakeRotationYHolder", &CombatRangedGameObject::notTakeRotationYHolder);
  r.Field("shootEffect", &CombatRangedGameObject::shootEffect);
  r.Field("projectilePrefab", &CombatRangedGameObject::projectilePrefab);
  r.Field("shootRate", &CombatRangedGameObject::shootRate);
  r.Field("shootForce", &CombatRangedGameObject::shootForce);
  r.Field("weaponPrecision", &CombatRangedGameObject::weaponPrecision);
  r.Field("weaponPrecisionMultiplier", &CombatRangedGameObject::weaponPrecisionMultiplier);
  r.Field("attackSfx", &CombatRangedGameObject::attackSfx);
  r.Field("externForce", &CombatRangedGameObject::externForce);
  r.Field("shootRange", &CombatRangedGameObject::shootRange);
  r.Field("isShooting", &CombatRangedGameObject::isShooting);
  r.Field("shootDirection", &CombatRangedGameObject::shootDirection);)
