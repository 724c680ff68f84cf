/*
 * Resolves the weak references in hit and collision records to live objects when asked, giving
 * null once the collider is gone.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

GameObject* RaycastHit2D::gameObject() const {
  Collider2D* c = collider.Get();
  return c ? c->gameObject() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
  Collider2D* c = collider.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

GameObject* Collision2D::gameObject() const {
  Collider2D* c = collider.Get();
  return c ? c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
  // The body may sit on an ancestor of the collider's object, so it is tried first.
  if (Rigidbody2D* rb = rigidbody.Get()) return &rb->transform();
  Collider2D* c = collider.Get();
  return c ? &c->transform() : nullptr;
}

}  // namespace engine
