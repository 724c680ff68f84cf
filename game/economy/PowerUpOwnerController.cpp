/*
 * Keeps the held power-up as an id, a holder object, an amount and a duration. ChangePowerUp
 * either adds to what is held or dismisses it and builds a new holder. Attack spends uses and
 * Update spends seconds, and both end in _DismissPowerUp at zero. Changes to the amount and
 * duration go through their setters, which tell the listeners.
 */
#include "game/economy/PowerUpOwnerController.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateDump.h"
#include "game/economy/PowerUpPickUpController.h"

namespace game::CombatSystem2D {

template <class F>
void PowerUpOwnerController::_Report(F&& f) {
  gameObject()->runtime().Broadcast<IPowerUpOwnerReporter>(f);
}

// The id is cleared whatever the content set, while the amount keeps its registered value and is
// announced once so that displays start in step.
void PowerUpOwnerController::Start() {
  currentPowerUpId = PowerUpId::None;
  const int amount = _powerUpAmount;
  _Report([amount](IPowerUpOwnerReporter& r) { r.SetPowerUpAmount(amount); });
}

void PowerUpOwnerController::SetPowerUpAmount(int value) {
  _powerUpAmount = value;
  _Report([value](IPowerUpOwnerReporter& r) { r.SetPowerUpAmount(value); });
}

void PowerUpOwnerController::SetPowerUpDuration(float value) {
  if (value != _powerUpDuration) {
    // The fraction is cut off, so 4.9 is reported as 4. While a timer runs this reports on each
    // frame that changes the value, not once a second.
    const int seconds = static_cast<int>(value);
    _Report([seconds](IPowerUpOwnerReporter& r) { r.UpdatePowerUpDuration(seconds); });
  }
  _powerUpDuration = value;
}

int PowerUpOwnerController::AddAmounts(int held, int added) {
  // Held 3 plus added 4 gives 7; held -1 plus added 4 stays -1. Zero is a real count here.
  if (held < 0 || added < 0) return -1;
  return held + added;
}

float PowerUpOwnerController::AddDurations(float held, float added) {
  // Unlike amounts, zero also means no limit here, so 5 seconds plus a pick-up with duration 0
  // gives -1.
  if (held <= 0 || added <= 0) return -1;
  return held + added;
}

void PowerUpOwnerController::ChangePowerUp(const std::string& holderTemplate, PowerUpPickUpController* pickUp) {
  if (!pickUp) return;
  // The id alone is not enough: without a living holder the pick-up counts as new, so that a
  // holder gets made.
  const bool same = powerUpGameObject && currentPowerUpId == pickUp->GetPowerUpId();
  if (same) {
    SetPowerUpAmount(AddAmounts(_powerUpAmount, pickUp->GetAmount()));
    SetPowerUpDuration(AddDurations(_powerUpDuration, static_cast<float>(pickUp->GetDuration())));
  } else {
    // Dismissing comes first, so listeners hear the old power-up end before the new one is
    // announced. It also resets the id, which is why the new id is stored only afterwards.
    _DismissPowerUp();
    _Report([pickUp](IPowerUpOwnerReporter& r) { r.UpdatePowerUp(pickUp); });
    SetPowerUpAmount(pickUp->GetAmount());
    SetPowerUpDuration(static_cast<float>(pickUp->GetDuration()));
    currentPowerUpId = pickUp->GetPowerUpId();
  }
  currentPickedPowerUp = pickUp;
  if (!same && !holderTemplate.empty()) _CreateHolder(holderTemplate);
}

void PowerUpOwnerController::_CreateHolder(const std::string& holderTemplate) {
  engine::Runtime& rt = gameObject()->runtime();
  if (powerUpGameObject) rt.Destroy(powerUpGameObject->gameObject());
  powerUpGameObject.Reset();
  engine::GameObject* hand = handTransform ? handTransform.Get() : gameObject();
  engine::GameObject* go = rt.Instantiate(holderTemplate, hand->transform().position(), {});
  // The reference was cleared above, so a template that yields no object leaves the owner without
  // a power-up in hand.
  if (!go) return;
  auto* holder = go->GetComponent<PowerUpHolderGameObject>();
  if (holder) holder->SetWeaponHolder(parentOwner ? parentOwner.Get() : gameObject());
  go->transform().SetParent(&hand->transform(), true);
  powerUpGameObject = holder;
}

void PowerUpOwnerController::Attack() {
  PowerUpHolderGameObject* holder = powerUpGameObject.Get();
  // A holder that refuses to attack costs no use.
  if (holder && !holder->CanAttack()) return;
  if (holder) holder->Attack();
  if (_powerUpAmount < 0) return;
  // With 1 use left the amount becomes 0 and the power-up is dismissed below; the clamp keeps a
  // count of 0 from turning into -1, which would mean unlimited.
  SetPowerUpAmount(std::max(_powerUpAmount - 1, 0));
  if (_powerUpAmount == 0) _DismissPowerUp();
}

void PowerUpOwnerController::Update() {
  if (!powerUpGameObject || _powerUpDuration <= 0) return;
  const float left = _powerUpDuration - gameObject()->runtime().time.deltaTime;
  if (left > 0) return SetPowerUpDuration(left);
  // With 0.01 s left and a frame of 0.016 s the rest is -0.006. Exactly 0 is stored instead, and
  // reported before the dismissal.
  SetPowerUpDuration(0);
  _DismissPowerUp();
}

void PowerUpOwnerController::SetExternForce(engine::Vec2 force) {
  if (powerUpGameObject) powerUpGameObject->SetExternForce(force);
}

void PowerUpOwnerController::RemoveWeapon() {
  powerUpGameObject.Reset();
  SetPowerUpAmount(0);
}

void PowerUpOwnerController::_DismissPowerUp() {
  // Makes a repeated call harmless: with no holder or no id, nothing is destroyed or reported.
  if (!powerUpGameObject || currentPowerUpId == PowerUpId::None) return;
  currentPowerUpId = PowerUpId::None;
  gameObject()->runtime().Destroy(powerUpGameObject->gameObject());
  powerUpGameObject.Reset();
  // Sent last, so a listener that asks the owner already finds no power-up.
  _Report([](IPowerUpOwnerReporter& r) { r.DissmissPowerUp(); });
}

namespace {
// The power-up in the hero's hand, with its uses and seconds left (negative: unlimited).
const bool kPowerUpDump = [] {
  engine::StateDump::AddProvider("powerUp", [](engine::Runtime& rt, nlohmann::ordered_json& out) {
    PowerUpOwnerController* owner = rt.FindObjectOfType<PowerUpOwnerController>();
    // With nothing in hand the whole "powerUp" entry is left out of the dump.
    if (!owner || !owner->HasPowerUp()) return;
    nlohmann::ordered_json p;
    p["id"] = std::string(engine::EnumName(owner->currentPowerUpId));
    p["amount"] = owner->powerUpAmount();
    p["duration"] = owner->powerUpDuration();
    out["powerUp"] = std::move(p);
  });
  return true;
}();
}  // namespace

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::PowerUpOwnerController;
ENGINE_REGISTER_COMPONENT(PowerUpOwnerController, "CombatSystem2D.PowerUpOwnerController",
  r.Field("currentPowerUpId", &PowerUpOwnerController::currentPowerUpId);
  r.Field("_powerUpAmount", &PowerUpOwnerController::_powerUpAmount);
  r.Field("_powerUpDuration", &PowerUpOwnerController::_powerUpDuration);
  r.Field("parentOwner", &PowerUpOwnerController::parentOwner);
  r.Field("handTransform", &PowerUpOwnerController::handTransform);)
