/*
 * Declares a weapon that is itself a CombatRangedGameObject, so a holder can drive several weapons
 * as if they were one.
 */
#pragma once
// A group of ranged weapons fired and stopped together.
#include <vector>

#include "game/combat/CombatRangedGameObject.h"

namespace game::CombatSystem2D {

class MultiCombatRangedGameObject : public CombatRangedGameObject {
  ENGINE_CLASS(MultiCombatRangedGameObject)
 public:
  std::vector<engine::Ref<CombatRangedGameObject>> combatRanngedObjects;

  void Initialize(IDamageReporter* listener, engine::GameObject* holder) override;
  void Attack() override;
  void StopAttack() override;
  // The delay is ignored: the group stops at once.
  void StopAttack(float) override { StopAttack(); }
  void ForceDisable() override {}
};

}  // namespace game::CombatSystem2D
