/*
 * Moves an object in a straight line from a remembered resting place and puts it back there. Awake
 * records the place, StartMove sets direction and speed and raises ableToMove, and Update steps
 * the position until ReturnToIniPos lowers the flag. The fire variant shares that state and adds
 * another way home through its trigger callback.
 */
#include "game/hazards/ThrowableObject.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/CombatServices.h"

namespace game {

void ThrowableObject::Awake() { initPos = transform().position().xy(); }

void ThrowableObject::StartMove(MoveTrapDirection moveTrapDirection, float moveSpeed) {
  switch (moveTrapDirection) {
    case MoveTrapDirection::Down: direction = {0, -1}; break;
    case MoveTrapDirection::Up: direction = {0, 1}; break;
    case MoveTrapDirection::Right: direction = {1, 0}; break;
    case MoveTrapDirection::Left: direction = {-1, 0}; break;
  }
  ableToMove = true;
  speed = moveSpeed;
}

void ThrowableObject::ReturnToIniPos() {
  ableToMove = false;
  // Just x and y were recorded, so z becomes 0 whatever it was before.
  transform().SetPosition(engine::Vec3{initPos.x, initPos.y, 0});
}

void ThrowableObject::Update() {
  if (!ableToMove) return;
  const float dt = gameObject()->runtime().time.deltaTime;
  // Scaled by frame time: speed 4 over a 0.02 s frame moves 0.08 units.
  const engine::Vec2 step = direction * (speed * dt);
  transform().Translate(engine::Vec3{step.x, step.y, 0});
  if (transform().position().y < kLowestY) ReturnToIniPos();
}

void FireThrowable::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other->gameObject()->CompareTag("Ground")) return;
  // The fire is spawned before the return, which moves the transform this position is read from.
  CombatServices::Spawn(firePrefab, transform().position());
  ReturnToIniPos();
}

}  // namespace game

using game::FireThrowable;
using game::ThrowableObject;
ENGINE_REGISTER_COMPONENT(ThrowableObject, "ThrowableObject",
  r.Field("ableToMove", &ThrowableObject::ableToMove);
  r.Field("speed", &ThrowableObject::speed);
  r.Field("direction", &ThrowableObject::direction);
  r.Field("initPos", &ThrowableObject::initPos);)
ENGINE_REGISTER_COMPONENT(FireThrowable, "FireThrowable",
  r.Base<ThrowableObject>();
  r.Field("firePrefab", &FireThrowable::firePrefab);)
