/*
 * Chooses the drop in Awake and creates it in TakeDamage, so a hit draws nothing at random. An
 * empty path stands for no drop or no effect.
 */
#include "game/economy/PowerUpProvederController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"

namespace game::CombatSystem2D {

void PowerUpProvederController::Awake() {
  engine::Random& random = gameObject()->runtime().random;
  if (!forcePickUp) {
    pickUpGameObject.clear();
    // The draw gives -10 to 2, and 1 or 2 wins a power-up. Otherwise -10 to 3 is drawn, and 1 to 3
    // wins gold, which is 11/13 times 3/14 or about 18 percent overall.
    if (random.Range(-10, 3) >= 1) {
      // With an empty list a winning draw drops nothing; the gold draw is not tried instead.
      if (!availablePowerUps.empty())
        pickUpGameObject = availablePowerUps[static_cast<size_t>(random.Range(0, static_cast<int>(availablePowerUps.size())))];
    } else if (random.Range(-10, 4) >= 1) {
      pickUpGameObject = gold;
    }
  }
  // Comes last, so it overrides both the draw and a drop kept by forcePickUp.
  if (forceGold) pickUpGameObject = gold;
}

void PowerUpProvederController::TakeDamage(int /*damagePoints*/) {
  engine::Runtime& rt = gameObject()->runtime();
  const engine::Vec3 at = transform().position();
  if (!destroyEffect.empty()) rt.Instantiate(destroyEffect, at, {});
  if (!pickUpGameObject.empty()) rt.Instantiate(pickUpGameObject, at, {});
  // With avoidDestroy the object stays, and each further hit creates the same drop again.
  if (!avoidDestroy) rt.Destroy(gameObject());
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::PowerUpProvederController;
ENGINE_REGISTER_COMPONENT(PowerUpProvederController, "CombatSystem2D.PowerUpProvederController",
  r.Field("destroyEffect", &PowerUpProvederController::destroyEffect);
  r.Field("gold", &PowerUpProvederController::gold);
  r.Field("pickUpGameObject", &PowerUpProvederController::pickUpGameObject);
  r.Field("availablePowerUps", &PowerUpProvederController::availablePowerUps);
  r.Field("forceGold", &PowerUpProvederController::forceGold);
  r.Field("forcePickUp", &PowerUpProvederController::forcePickUp);
  r.Field("avoidDestroy", &PowerUpProvederController::avoidDestroy);)
