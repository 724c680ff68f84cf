/*
 * Moves the enemy along a line chosen on entry and tests the ends of the dash after setting the
 * step. Two inherited flags mark the phases: IsDoingDashingAttack while dashing,
 * IsFinishingDashingAttack once _Strike() has taken over. The strike, not this code, reports the
 * state as finished.
 */
#include "game/ai/states/attacks/EnemyDashAttackState.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

bool EnemyDashAttackState::StateCanBeExecuted() {
  distance = StateSupport::DistanceToHero(*this);
  return StateSupport::SeesOrMissing(enemyVision.Get()) && distance > minDistance;
}

void EnemyDashAttackState::OnEnterState() {
  OnEnteredState();
  _TakeBody();
  const engine::Vec3 from = transform().position();
  // Out of its boundaries the enemy heads back towards the middle of the view instead.
  std::optional<engine::Vec3> aim = StateSupport::HeroPosition();
  if (mustCheckBoundaries && boundaryData.OutOfBoundaries(from.xy()))
    if (engine::Camera* camera = engine::Camera::main()) aim = camera->transform().position();
  const engine::Vec3 to = aim ? (*aim - from).Normalized() : engine::Vec3{};
  direction = to.xy();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
}

void EnemyDashAttackState::HandleDashAttack() {
  // Without this return, updates during the strike would push the settled body again and start
  // further strikes.
  if (IsFinishingDashingAttack) return;
  if (!IsDoingDashingAttack) {
    IsDoingDashingAttack = true;
    if (engine::Rigidbody2D* body = _Body()) body->SetKinematic(true);
  }
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->PlayAnimation(dashAnimation);
  distance = StateSupport::DistanceToHero(*this);
  // Normalized again because entry normalized in three dimensions. An aim offset of (3, 0, 4)
  // leaves a direction of (0.6, 0), which would cut a speed of 12 to 7.2.
  const engine::Vec2 step = direction.Normalized() * dashSpeed;
  if (engine::Rigidbody2D* body = _Body())
    body->SetVelocity(step);
  else
    transform().Translate(engine::Vec3(step * gameObject()->runtime().time.deltaTime));
  if (distance < minDistance) {
    StartRoutine(_Strike());
    // Returning here keeps the later tests from starting a second strike in the same update.
    return;
  }
  if (mustCheckBoundaries && boundaryData.OutOfBoundaries(transform().position().xy())) {
    StartRoutine(_Strike());
    return;
  }
  if (StateSupport::Sees(wallChecker.Get())) StartRoutine(_Strike());
}

}  // namespace game::AI::States
