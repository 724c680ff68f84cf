#pragma once
// The base of every projectile: created by instantiation, thrown with Shoot(velocity), turned
// along its flight, hurting through the contact rules of CollideableGameObject, and removing
// itself after its lifetime, when it leaves the view, when it slows down or when it hits.
#include "engine/core/Ref.h"
#include "game/combat/CollideableGameObject.h"
#include "game/flow/Reporters.h"

namespace engine {
class Rigidbody2D;
}

namespace game::CombatSystem2D {

class ProjectileGameObject : public CollideableGameObject, public InvisibleReport {
  ENGINE_CLASS(ProjectileGameObject)
 public:
  static constexpr float kMinSpeed = 0.2f;

  float autoDesactivationDelay = 4;  // no timer when <= 0
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  bool autoDesactivateRunning = false;
  bool notDestroyOnZeroSpeed = false;  // exempt from the slow-down and out-of-view removals
  bool canFlipX = false;
  bool canFlipY = false;
  float deltaAngle = 0;  // added to the flight angle when flying leftwards
  bool hitted = false;   // the projectile's own hit flag, apart from the base's

  // Sets the velocity, turns the projectile along it and drops it when it is too slow.
  void Shoot(engine::Vec2 vectorForce);

  void OnInvisible() override;
  void OnVisible() override {}
  virtual void OnAwakeGameObject() {}
  virtual void Attack() {}
  virtual void Attack(float /*delay*/) {}
  virtual void OnAwake() {}

  void OnPreActivatationPoolObject();
  void OnPostActivatationPoolObject();

  engine::Vec2 velocity() const;
  void SetVelocity(engine::Vec2 v);

  void Awake() override;
  // Without an InvisibleReporter on the object, the renderer's own report still removes it.
  void OnBecameInvisible() override { OnInvisible(); }

 protected:
  void OnEndTargetHit() override;
  void StartLifetime();
  // Removes the object when its lifetime since creation is over, by a delayed destroy that no
  // later hit can stop.
  void ScheduleExpiry();

 private:
  engine::Routine _RunAutodesactivation(float seconds);
  double _lifetimeDeadline = 0;
};

}  // namespace game::CombatSystem2D
