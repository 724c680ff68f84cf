/*
 * Shows the held power-up on the HUD as told through the IPowerUpOwnerReporter calls; the panel
 * starts hidden, UpdatePowerUp shows it and DissmissPowerUp hides it.
 */
#include "game/ui/PowerUpDisplay.h"

#include "engine/content/Registry.h"
#include "game/economy/PickUpGameObject.h"

namespace game {

void PowerUpDisplay::Awake() { DissmissPowerUp(); }

void PowerUpDisplay::SetPowerUpAmount(int amount) {
  // A negative amount means unlimited; 0 is still written, as "x0".
  if (amountText) amountText->text = amount < 0 ? std::string("x\u221e") : "x" + std::to_string(amount);
}

void PowerUpDisplay::UpdatePowerUpDuration(int duration) {
  // Zero or less empties the text, so an untimed power-up shows no "0s".
  if (durationText) durationText->text = duration > 0 ? std::to_string(duration) + "s" : std::string();
}

void PowerUpDisplay::UpdatePowerUp(CombatSystem2D::PickUpGameObject* pickUp) {
  if (panel) panel->SetActive(true);
  if (icon && pickUp) icon->sprite = pickUp->GetUIIcon();
}

void PowerUpDisplay::DissmissPowerUp() {
  if (panel) panel->SetActive(false);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PowerUpDisplay, "PowerUpDisplay",
  r.Field("panel", &game::PowerUpDisplay::panel);
  r.Field("icon", &game::PowerUpDisplay::icon);
  r.Field("amountText", &game::PowerUpDisplay::amountText);
  r.Field("durationText", &game::PowerUpDisplay::durationText);)
