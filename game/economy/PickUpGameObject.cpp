/*
 * Funnels trigger and solid contacts into one check that decides whether a touch takes the object.
 * The subclass hears of the touched layer first; only a touch that passes the lock-out, tag and
 * already-taken tests counts as a pick-up. InitializeComponent has to run first, since it sets up
 * the amount, the collider and the lock-out.
 */
#include "game/economy/PickUpGameObject.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision2D.h"
#include "game/economy/EconomyServices.h"
#include "game/flow/Tags.h"

namespace game::CombatSystem2D {

void PickUpGameObject::InitializeComponent() {
  // The upper bound is exclusive, so the default 7 draws 2 to 6. The -1 is what the power-up owner
  // counts as unlimited.
  amount = maxAmount < 0 ? -1 : gameObject()->runtime().random.Range(2, maxAmount);
  _collider2D = GetComponent<engine::Collider2D>();
  if (destroyDelay > 0) StartRoutine(_LockOut());
}

engine::Routine PickUpGameObject::_LockOut() {
  powerUpCanBeTaken = false;
  co_await engine::WaitForSeconds(destroyDelay);
  powerUpCanBeTaken = true;
}

void PickUpGameObject::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other) Collides(other->gameObject());
}

void PickUpGameObject::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (engine::GameObject* other = c.gameObject()) Collides(other);
}

void PickUpGameObject::Collides(engine::GameObject* other) {
  OnCollisionLayer(other->layer());
  if (!powerUpCanBeTaken) return;
  if (!other->CompareTag(TagName(tagId)) || powerUpWasTaken) return;
  economy::PlaySfx(pickUpSfx);
  ObjectWasPickedUp(other);
  // The delay is read after OnCollisionLayer, which may just have changed it. Until it ends the
  // object still exists, and powerUpWasTaken keeps a second touch from taking it again.
  gameObject()->runtime().Destroy(gameObject(), destroyDelay);
  powerUpWasTaken = true;
}

}  // namespace game::CombatSystem2D

ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::PickUpGameObject, "CombatSystem2D.PickUpGameObject",
  using P = game::CombatSystem2D::PickUpGameObject;
  r.Field("tagId", &P::tagId);
  r.Field("pickUpSfx", &P::pickUpSfx);
  r.Field("destroyDelay", &P::destroyDelay);
  r.Field("powerUpWasTaken", &P::powerUpWasTaken);
  r.Field("powerUpCanBeTaken", &P::powerUpCanBeTaken);
  r.Field("uiIcon", &P::uiIcon);
  r.Field("maxAmount", &P::maxAmount);
  r.Field("amount", &P::amount);)
