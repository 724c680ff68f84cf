#pragma once
// The contracts through which everything that hurts meets everything that can be hurt. A
// damageable object carries a component implementing IDamageReporter on the very object whose
// collider is touched; the damaging side filters by tag or layer and calls it from inside its
// contact notification. The damaged side alone decides what the hit means.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

class IDamageReporter {
 public:
  virtual ~IDamageReporter() = default;
  virtual void TakeDamage(int damagePoints) = 0;
  // Only the hero's sword calls this form; implementers store or use the point and then
  // behave as the one-argument form.
  virtual void TakeDamage(int damagePoints, engine::Vec2 damagePoint) = 0;
  virtual void Die() = 0;
};

// Things the spikes trap kills outright (chests).
class IDamage {
 public:
  virtual ~IDamage() = default;
  virtual void Die() = 0;
  virtual void ForceDie() = 0;
};

class IWeaponHolder {
 public:
  virtual ~IWeaponHolder() = default;
  virtual engine::GameObject* GetWeaponHolderGameObject() = 0;
};

}  // namespace game
