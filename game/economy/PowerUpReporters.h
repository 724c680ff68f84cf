#pragma once
// What the power-up kit announces and what it asks of whoever takes a power-up. The owner on
// the hero implements IPowerUpOwner; a display of the held power-up listens as
// IPowerUpOwnerReporter (every active implementer is told at once).
#include <string>

namespace game::CombatSystem2D {

class PickUpGameObject;
class PowerUpPickUpController;

class IPowerUpOwner {
 public:
  virtual ~IPowerUpOwner() = default;
  // `holderTemplate` is the holder's template path (empty: no holder is made).
  virtual void ChangePowerUp(const std::string& holderTemplate, PowerUpPickUpController* pickUp) = 0;
};

class IPowerUpOwnerReporter {
 public:
  virtual ~IPowerUpOwnerReporter() = default;
  virtual void SetPowerUpAmount(int amount) = 0;
  // Whole seconds left; zero or less: no time limit.
  virtual void UpdatePowerUpDuration(int duration) = 0;
  virtual void UpdatePowerUp(PickUpGameObject* pickUpGameObject) = 0;
  virtual void DissmissPowerUp() = 0;
};

// Declared for holders that want to report; nothing sends to it yet.
class IPowerUpHolderReporter {
 public:
  virtual ~IPowerUpHolderReporter() = default;
  virtual void UpdatePowerUpDuration(int duration) = 0;
  virtual void UpdatePowerUp(PickUpGameObject* pickUpGameObject) = 0;
  virtual void DissmissPowerUp() = 0;
};

}  // namespace game::CombatSystem2D
