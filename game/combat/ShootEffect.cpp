/*
 * Keeps an effect object hidden except for a short time after it is enabled, using a countdown
 * routine that switches the object off.
 */
#include "game/combat/ShootEffect.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"

namespace game::CombatSystem2D {

void ShootEffect::Awake() {
  gameObject()->SetActive(false);
}

void ShootEffect::OnEnable() {
  if (gameObject()->activeInHierarchy()) StartRoutine(_Countdown());
}

engine::Routine ShootEffect::_Countdown() {
  // A countdown that finds the flag set waits one frame before claiming it; it does not cancel the
  // earlier one.
  if (autoDesactivateRunning) co_await engine::NextFrame();
  autoDesactivateRunning = true;
  co_await engine::WaitForSeconds(autoDesactivateDelay);
  autoDesactivateRunning = false;
  gameObject()->SetActive(false);
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::ShootEffect;
ENGINE_REGISTER_COMPONENT(ShootEffect, "CombatSystem2D.ShootEffect",
  r.Field("autoDesactivateDelay", &ShootEffect::autoDesactivateDelay);
  r.Field("autoDesactivateRunning", &ShootEffect::autoDesactivateRunning);)
