/*
 * Hands itself to the toucher's power-up owner when the base class accepts the touch, and stops
 * its body when it meets ground. The ground check runs for each reported contact, even during a
 * lock-out, because the base passes on the layer before its own tests.
 */
#include "game/economy/PowerUpPickUpController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/economy/PowerUpReporters.h"

namespace game::CombatSystem2D {

void PowerUpPickUpController::Awake() {
  InitializeComponent();
  // Set after InitializeComponent, so this delay affects only the removal; a lock-out starts only
  // if the content gave a positive delay.
  destroyDelay = 0.12f;
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void PowerUpPickUpController::OnCollisionLayer(int layer) {
  // The range test comes before the shift, which is undefined for a negative count or one of 32
  // and more. Layer 14, for example, tests bit 14 of the mask.
  if (layer < 0 || layer >= 32 || !((groundLayerMask.value >> layer) & 1u)) return;
  engine::Collider2D* c = _collider2D.Get();
  if (c) c->SetEnabled(false);
  // Once at rest, the pick-up is removed without a delay when taken.
  destroyDelay = 0;
  if (engine::Rigidbody2D* rb = _rigidbody2D.Get()) {
    rb->SetVelocity({});
    rb->SetKinematic(true);
  }
  if (c) c->SetEnabled(true);
}

void PowerUpPickUpController::ObjectWasPickedUp(engine::GameObject* owner) {
  engine::Log::Info("PowerUpPickUpController- ObjectWasPickedUp");
  if (!owner) return;
  auto* taker = owner->GetComponent<IPowerUpOwner>();
  if (!taker) taker = owner->GetComponentInChildren<IPowerUpOwner>();
  // The pick-up still exists during this call, since the base destroys it afterwards, and it does
  // so even when no owner was found.
  if (taker) taker->ChangePowerUp(powerUpGameObject, this);
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::PowerUpPickUpController;
ENGINE_REGISTER_COMPONENT(PowerUpPickUpController, "CombatSystem2D.PowerUpPickUpController",
  r.Base<game::CombatSystem2D::PickUpGameObject>();
  r.Field("powerUpId", &PowerUpPickUpController::powerUpId);
  r.Field("powerUpGameObject", &PowerUpPickUpController::powerUpGameObject);
  r.Field("groundLayerMask", &PowerUpPickUpController::groundLayerMask);
  r.Field("powerUpDuration", &PowerUpPickUpController::powerUpDuration);)
