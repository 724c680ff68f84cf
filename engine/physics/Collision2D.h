#pragma once
// The records physics hands to game code: a ray-cast hit and a collision contact. Both hold
// weak references, so a record kept after its collider is destroyed reads as "none".
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct RaycastHit2D {
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  Ref<Collider2D> collider;

  explicit operator bool() const { return collider.Get() != nullptr; }
  GameObject* gameObject() const;  // the collider's object
  Rigidbody2D* rigidbody() const;  // its body; null for static colliders
};

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // points from the other collider towards the receiver
};

// What a receiver of OnCollision*2D learns. `collider` is the other side, `otherCollider` the
// receiver's own collider (Unity naming).
struct Collision2D {
  Ref<Collider2D> collider;
  Ref<Collider2D> otherCollider;
  Ref<Rigidbody2D> rigidbody;       // the other side's body; none for a static collider
  Ref<Rigidbody2D> otherRigidbody;  // the receiver's body
  Vec2 normal;                      // from the other side towards the receiver
  Vec2 relativeVelocity;            // the other side's velocity minus the receiver's, at first touch
  int contactCount = 0;
  ContactPoint2D contacts[2];

  GameObject* gameObject() const;  // the other collider's object
  // The other side's rigid body's transform, or its collider's when it has none.
  Transform* transform() const;
};

}  // namespace engine
