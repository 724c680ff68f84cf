#pragma once
// The object a power-up puts in the hero's hand: it carries the power-up's weapon (a fire-ball
// launcher, a thrown axe...) and fires it for the owner.
#include "engine/core/Component.h"
#include "game/combat/CombatGameObject.h"

namespace game::CombatSystem2D {

class PowerUpHolderGameObject : public engine::Component {
  ENGINE_CLASS(PowerUpHolderGameObject)
 public:
  engine::Ref<CombatGameObject> combatGameObject;

  virtual void Attack() = 0;
  virtual bool CanAttack() = 0;

  void SetExternForce(engine::Vec2 force) {
    if (combatGameObject) combatGameObject->SetExternForce(force);
  }
  void SetWeaponHolder(engine::GameObject* weaponHolder) {
    if (combatGameObject) combatGameObject->SetWeaponHolder(weaponHolder);
  }
};

// Fires its weapon on every use.
class BasicPowerUpHolder : public PowerUpHolderGameObject {
  ENGINE_CLASS(BasicPowerUpHolder)
 public:
  void Attack() override {
    if (combatGameObject) combatGameObject->Attack();
  }
  bool CanAttack() override { return true; }
};

}  // namespace game::CombatSystem2D
