/*
 * Starts a countdown on each activation that ends by deactivating the object, so a reused object
 * gets a full new countdown.
 */
#include "game/hazards/AutoDesactivate.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "game/combat/CombatServices.h"

namespace game {

void AutoDesactivate::OnEnable() {
  if (!gameObject()->activeInHierarchy()) return;
  CombatServices::PlaySfx(iniSfx);
  StartRoutine(_Countdown());
}

engine::Routine AutoDesactivate::_Countdown() {
  // The duration is read once here; a change during the wait counts from the next activation.
  co_await engine::WaitForSeconds(activeDuration);
  gameObject()->SetActive(false);
}

}  // namespace game

using game::AutoDesactivate;
using game::EnergyController;
ENGINE_REGISTER_COMPONENT(AutoDesactivate, "AutoDesactivate",
  r.Field("activeDuration", &AutoDesactivate::activeDuration);
  r.Field("iniSfx", &AutoDesactivate::iniSfx);)
ENGINE_REGISTER_COMPONENT(EnergyController, "EnergyController")
