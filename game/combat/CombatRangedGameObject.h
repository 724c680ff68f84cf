#pragma once
// A ranged weapon on a launch point: it instantiates its projectile template at its own
// position and throws it along its own rotation, mirrored when the holder faces left, handing
// the projectile its targets and damage and shaking the camera by its weight. The launchers
// derived from it add the timing patterns.
#include <string>

#include "engine/audio/AudioClip.h"

#include "engine/core/Ref.h"
#include "game/combat/CombatGameObject.h"
#include "game/combat/ShootEffect.h"

namespace game::CombatSystem2D {

enum class AmountAmmoType : int32_t { Infinite = 0, HasLimit = 1 };
enum class WeaponWeight : int32_t { Light = 1, Midle = 2, Heavy = 3, VeryHeavy = 4 };

ENGINE_ENUM_NAMES(AmountAmmoType, {{"Infinite", AmountAmmoType::Infinite}, {"HasLimit", AmountAmmoType::HasLimit}})
ENGINE_ENUM_NAMES(WeaponWeight, {{"Light", WeaponWeight::Light},
                                 {"Midle", WeaponWeight::Midle},
                                 {"Heavy", WeaponWeight::Heavy},
                                 {"VeryHeavy", WeaponWeight::VeryHeavy}})

class CombatRangedGameObject : public CombatGameObject {
  ENGINE_CLASS(CombatRangedGameObject)
 public:
  AmountAmmoType amountAmmoType = AmountAmmoType::Infinite;
  WeaponWeight weaponWeight = WeaponWeight::Light;
  // With HasLimit, each projectile fired uses one; an empty weapon fires nothing.
  int ammoNumber = 10;
  bool notTakeRotationYHolder = false;
  engine::Ref<ShootEffect> shootEffect;
  std::string projectilePrefab;  // template path
  float shootRate = 0.5f;
  float shootForce = 22;
  float weaponPrecision = 0.1f;            // no effect on a shot
  float weaponPrecisionMultiplier = 0.01f;  // no effect on a shot
  engine::AudioClipHandle attackSfx;
  // Added to the launch velocity only when farther than 1 from the unit shot direction.
  engine::Vec2 externForce;
  float shootRange = 3;
  bool isShooting = false;
  engine::Vec3 shootDirection;

  void Initialize(IDamageReporter* listener, engine::GameObject* holder) override;
  // Fires every shootRate while something else keeps isShooting set (BeginShoot).
  void Attack() override;
  void StopAttack() override;
  void StopAttack(float delay) override;
  void ForceDisable() override {}
  void SetExternForce(engine::Vec2 force) override { externForce = force; }

  void BeginShoot() { isShooting = true; }
  // Ends every firing pattern of this weapon, the calling one after its current step.
  void StopShooting();
  bool IsShooting() const { return isShooting; }
  bool WeaponIsShooting() const { return isShooting; }
  bool HasAmmo() const { return ammoNumber > 0 || amountAmmoType == AmountAmmoType::Infinite; }
  AmountAmmoType GetAmountAmmoType() const { return amountAmmoType; }
  bool HasWeaponHolder() const { return bool(weaponHolder); }
  bool HasProjectilePrefab() const { return !projectilePrefab.empty(); }
  bool HasSfxShootEffect() const { return false; }

  void CalculateShootDirection();
  // The unit aim at the weapon's own angle plus deltaAngle, mirrored when the holder faces
  // left (Y rotation of exactly 180); zero without a holder.
  engine::Vec3 CalculateShootDirection(float deltaAngle) const;
  void Shoot();
  void Shoot(engine::Vec3 direction);

 protected:
  // One projectile per cannon, at initialAngle + k * deltaAngle, in one frame.
  void ShootVolley(int cannonsNumber, float initialAngle, float deltaAngle);

 private:
  engine::Routine _HandleShoot();
  void _Shake() const;
};

}  // namespace game::CombatSystem2D
