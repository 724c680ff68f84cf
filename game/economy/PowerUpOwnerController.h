#pragma once
// The hero's power-up owner: takes a power-up from a pick-up, puts its holder in the hand,
// counts the uses left and the seconds left, and drops the power-up when either runs out or a
// different one is taken. Taking the same power-up again extends it. Amounts and durations
// below zero mean unlimited, and stay so when another pick-up of the same kind adds to them.
#include "engine/core/Component.h"
#include "game/economy/PickUpGameObject.h"
#include "game/economy/PowerUpHolderGameObject.h"
#include "game/economy/PowerUpReporters.h"
#include "game/player/IPowerUpOwner.h"

namespace game::CombatSystem2D {

class PowerUpOwnerController : public engine::Component, public IPowerUpOwner, public game::IPowerUpOwner {
  ENGINE_CLASS(PowerUpOwnerController)
 public:
  PowerUpId currentPowerUpId = PowerUpId::None;
  int _powerUpAmount = -1;
  float _powerUpDuration = -1;
  engine::Ref<engine::GameObject> parentOwner;    // the weapon's wielder
  engine::Ref<engine::GameObject> handTransform;  // where the holder is made and attached
  engine::Ref<PickUpGameObject> currentPickedPowerUp;
  engine::Ref<PowerUpHolderGameObject> powerUpGameObject;

  int powerUpAmount() const { return _powerUpAmount; }
  // Reports the new amount (the HUD counts uses with it).
  void SetPowerUpAmount(int value);
  float powerUpDuration() const { return _powerUpDuration; }
  // A different value is reported first, in whole seconds.
  void SetPowerUpDuration(float value);

  // The sums of a second pick-up of the same power-up: unlimited stays unlimited.
  static int AddAmounts(int held, int added);
  static float AddDurations(float held, float added);

  void ChangePowerUp(const std::string& holderTemplate, PowerUpPickUpController* pickUp) override;
  void Attack() override;
  bool HasPowerUp() const override { return bool(powerUpGameObject); }
  bool CurretPowerUpIs(PowerUpId id) const { return currentPowerUpId == id; }
  void SetExternForce(engine::Vec2 force);
  void RemoveWeapon();

  void Start() override;
  void Update() override;

 private:
  void _DismissPowerUp();
  void _CreateHolder(const std::string& holderTemplate);
  template <class F>
  void _Report(F&& f);
};

}  // namespace game::CombatSystem2D
