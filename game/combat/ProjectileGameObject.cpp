/*
 * Moves, turns and removes a projectile through its rigidbody. Awake finds the body, stops it and
 * starts a lifetime countdown; Shoot then gives it speed and a matching rotation. Removal comes
 * from the countdown, from a Shoot that is too slow, or from leaving the view, the last two being
 * skipped under notDestroyOnZeroSpeed. The pool callbacks split Awake's work: stop the body before
 * activation, start the countdown after it.
 */
#include "game/combat/ProjectileGameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game::CombatSystem2D {

engine::Vec2 ProjectileGameObject::velocity() const {
  engine::Rigidbody2D* rb = _rigidbody2D.Get();
  return rb ? rb->velocity() : engine::Vec2{};
}

void ProjectileGameObject::SetVelocity(engine::Vec2 v) {
  if (engine::Rigidbody2D* rb = _rigidbody2D.Get()) rb->SetVelocity(v);
}

void ProjectileGameObject::Awake() {
  // This hook runs before the rigidbody lookup and OnAwake runs after the countdown has started,
  // so a subclass must pick the one that fits what it needs ready.
  OnAwakeGameObject();
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  SetVelocity({0, 0});
  _lifetimeDeadline = gameObject()->runtime().time.time + autoDesactivationDelay;
  StartLifetime();
  OnAwake();
}

void ProjectileGameObject::StartLifetime() {
  if (autoDesactivationDelay > 0) StartRoutine(_RunAutodesactivation(autoDesactivationDelay));
}

void ProjectileGameObject::ScheduleExpiry() {
  if (autoDesactivationDelay <= 0) return;
  engine::Runtime& rt = gameObject()->runtime();
  // With a delay of 4 and Awake at time 10 the deadline is 14: called at 12.5 this destroys after
  // 1.5 seconds, and called at 15 the max gives 0 instead of a negative delay.
  rt.Destroy(gameObject(), static_cast<float>(std::max(0.0, _lifetimeDeadline - rt.time.time)));
}

engine::Routine ProjectileGameObject::_RunAutodesactivation(float seconds) {
  if (autoDesactivateRunning) co_await engine::NextFrame();
  autoDesactivateRunning = true;
  co_await engine::WaitForSeconds(seconds);
  autoDesactivateRunning = false;
  gameObject()->runtime().Destroy(gameObject());
}

void ProjectileGameObject::Shoot(engine::Vec2 vectorForce) {
  SetVelocity(vectorForce);
  // atan2 gives radians, and the factor turns them into degrees. A shot of (-3, 3) gives 135;
  // flying left, it also gets deltaAngle, so 180 there makes 315. The flips toggle the sprite's
  // present state instead of setting a fixed one.
  float angle = std::atan2(vectorForce.y, vectorForce.x) * 57.29578f;
  if (vectorForce.x < 0) {
    if (auto* sr = GetComponentInChildren<engine::SpriteRenderer>()) {
      if (canFlipY) sr->flipY = !sr->flipY;
      if (canFlipX) sr->flipX = !sr->flipX;
    }
    angle += deltaAngle;
  }
  transform().SetEulerAngles({0, 0, angle});
  if (vectorForce.Length() < kMinSpeed && !notDestroyOnZeroSpeed) gameObject()->runtime().Destroy(gameObject());
}

void ProjectileGameObject::OnEndTargetHit() {
  SetVelocity({0, 0});
  // This also ends the lifetime countdown, so after it the countdown no longer removes the
  // projectile.
  StopAllRoutines();
}

void ProjectileGameObject::OnInvisible() {
  if (!notDestroyOnZeroSpeed) gameObject()->runtime().Destroy(gameObject());
}

void ProjectileGameObject::OnPreActivatationPoolObject() {
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  SetVelocity({0, 0});
}

void ProjectileGameObject::OnPostActivatationPoolObject() { StartLifetime(); }

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::ProjectileGameObject;
ENGINE_REGISTER_COMPONENT(ProjectileGameObject, "CombatSystem2D.ProjectileGameObject",
  r.Base<game::CombatSystem2D::CollideableGameObject>();
  r.Field("autoDesactivationDelay", &ProjectileGameObject::autoDesactivationDelay);
  r.Field("_rigidbody2D", &ProjectileGameObject::_rigidbody2D);
  r.Field("autoDesactivateRunning", &ProjectileGameObject::autoDesactivateRunning);
  r.Field("notDestroyOnZeroSpeed", &ProjectileGameObject::notDestroyOnZeroSpeed);
  r.Field("canFlipX", &ProjectileGameObject::canFlipX);
  r.Field("canFlipY", &ProjectileGameObject::canFlipY);
  r.Field("deltaAngle", &ProjectileGameObject::deltaAngle);
  r.Field("hitted", &ProjectileGameObject::hitted);)
