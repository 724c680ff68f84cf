#pragma once
// A breakable thing that may drop something when hit: decided once when it appears (a
// power-up two times in thirteen, else gold three times in fourteen, else nothing), dropped
// with its destroy effect on the hit.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/DamageContracts.h"

namespace game::CombatSystem2D {

class PowerUpProvederController : public engine::Component, public IDamageReporter {
  ENGINE_CLASS(PowerUpProvederController)
 public:
  std::string destroyEffect;                   // template path
  std::string gold;                            // template path
  std::string pickUpGameObject;                // the chosen drop; kept from the template only with forcePickUp
  std::vector<std::string> availablePowerUps;  // template paths
  bool forceGold = false;
  bool forcePickUp = false;
  bool avoidDestroy = false;

  void TakeDamage(int damagePoints) override;
  void TakeDamage(int damagePoints, engine::Vec2) override { TakeDamage(damagePoints); }
  void Die() override {}
  bool DamageWasTaken() const { return true; }

  void Awake() override;
};

}  // namespace game::CombatSystem2D
