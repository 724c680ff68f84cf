#include "game/ai/states/attacks/EnemyDashAttackState.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/ai/states/attacks/AttackSupport.h"

namespace game::AI::States {

bool EnemyDashAttackState::StateCanBeExecuted() {
  distance = DistanceToHero(*this);
  return SeesOrMissing(enemyVision.Get()) && distance > minDistance;
}

void EnemyDashAttackState::OnEnterState() {
  OnEnteredState();
  _dashBody = GetComponent<engine::Rigidbody2D>();
  isUsingRigidBody = bool(_dashBody);
  const engine::Vec3 from = transform().position();
  // Out of its boundaries the enemy heads back towards the middle of the view instead.
  std::optional<engine::Vec3> aim = HeroPosition();
  if (mustCheckBoundaries && boundaryData.OutOfBoundaries(from.xy()))
    if (engine::Camera* camera = engine::Camera::main()) aim = camera->transform().position();
  const engine::Vec3 to = aim ? (*aim - from).Normalized() : engine::Vec3{};
  direction = to.xy();
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->SetLookAtPlayer();
}

void EnemyDashAttackState::HandleDashAttack() {
  if (IsFinishingDashingAttack) return;
  if (!IsDoingDashingAttack) {
    IsDoingDashingAttack = true;
    if (engine::Rigidbody2D* body = _Body()) body->SetKinematic(true);
  }
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->PlayAnimation(dashAnimation);
  distance = DistanceToHero(*this);
  const engine::Vec2 step = direction.Normalized() * dashSpeed;
  if (engine::Rigidbody2D* body = _Body())
    body->SetVelocity(step);
  else
    transform().Translate(engine::Vec3(step * gameObject()->runtime().time.deltaTime));
  if (distance < minDistance) {
    StartRoutine(_FinishDashAttack());
    return;
  }
  if (mustCheckBoundaries && boundaryData.OutOfBoundaries(transform().position().xy()))
    StartRoutine(_FinishDashAttack());
}

engine::Routine EnemyDashAttackState::_FinishDashAttack() {
  if (CombatSystem2D::CombatMeeleGameObject* weapon = meeleWeapon.Get()) weapon->Attack(delayActivation, weaponDurationActive);
  IsFinishingDashingAttack = true;
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->PlayAnimation(attackAnimation);
  if (engine::Rigidbody2D* body = _Body()) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0});
  }
  co_await engine::WaitForSeconds(attackDuration);
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->StateFinished();
  IsFinishingDashingAttack = false;
  IsDoingDashingAttack = false;
}

void EnemyDashAttackState::OnExitState() {
  if (engine::Rigidbody2D* body = _Body()) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0});
  }
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->targetToLook.Reset();
  OnExitStateExecuted();
}

}  // namespace game::AI::States
