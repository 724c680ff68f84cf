#pragma once
// The base of every weapon a holder (an enemy attack state, a boss, a power-up holder, a
// dragon) triggers with Attack(). Holders drive weapons only through Attack, StopAttack and
// SetExternForce; a weapon's targets come from its template.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageContracts.h"
#include "game/combat/TargetFilter.h"

namespace game::CombatSystem2D {

class CombatGameObject : public engine::Component {
  ENGINE_CLASS(CombatGameObject)
 public:
  LayerMask targetLayerMask;
  TagList targetTags;
  int targetTagOptions = 0;
  // The wielder; the hero on the first frame when none is set, so a weapon without a holder
  // aims and turns as if the hero held it.
  engine::Ref<engine::GameObject> weaponHolder;
  // The listener told about every qualifying contact (OnHitTarget).
  engine::Ref<IDamageReporter> combatGameObject;
  engine::Vec2 weaponHolderLookingDirection;
  bool weaponHolderLookingRight = false;
  int damagePoints = 1;

  virtual void Initialize(IDamageReporter* listener, engine::GameObject* holder) = 0;
  virtual void SetTargetLayerMask(LayerMask mask) { targetLayerMask = mask; }
  virtual void SetTargetTags(const TagList& tags) { targetTags = tags; }
  virtual void Attack() = 0;
  virtual void StopAttack() = 0;
  virtual void StopAttack(float delay) = 0;
  virtual void ForceDisable() = 0;
  virtual void SetExternForce(engine::Vec2 /*externForce*/) {}

  void SetWeaponHolder(engine::GameObject* holder) { weaponHolder = holder; }
  void SetTargetTagOptions(int options) { targetTagOptions = options; }
  int GetTargetTagOptions() const { return targetTagOptions; }
  void SetWeaponHolderLookingRight(bool right) { weaponHolderLookingRight = right; }
  void SetWeaponHolderLooKDirection(engine::Vec2 direction) { weaponHolderLookingDirection = direction; }
  void SetWeaponCombatListener(IDamageReporter* listener);
  // Tells the listener, if any, with TakeDamage(1).
  void OnHitTarget();

  void Start() override;
};

}  // namespace game::CombatSystem2D
