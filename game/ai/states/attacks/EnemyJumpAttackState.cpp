#include "game/ai/states/attacks/EnemyJumpAttackState.h"

#include "engine/core/Runtime.h"
#include "game/ai/states/attacks/AttackSupport.h"

namespace game::AI::States {

bool EnemyJumpAttackState::StateCanBeExecuted() {
  distance = DistanceToHero(*this);
  return SeesOrMissing(enemyVision.Get()) && distance < maxDistanceToJump;
}

void EnemyJumpAttackState::OnEnterState() {
  isJumping = false;
  isFinishingJumping = false;
  OnEnteredState();
  _jumpBody = GetComponent<engine::Rigidbody2D>();
  isUsingRigidBody = bool(_jumpBody);
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->SetLookAtPlayer();
  if (!attackAtHighestPoint) StartRoutine(_Jump());
}

engine::Routine EnemyJumpAttackState::_Jump() {
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->PlayAnimation(jumpAnimation);
  const float facing = engine::mathf::Sign(transform().right().x);
  if (engine::Rigidbody2D* body = _Body())
    body->AddForce({facing * jumpForce.x, jumpForce.y}, engine::ForceMode2D::Impulse);
  co_await engine::WaitForSeconds(kTakeOffTime);
  isJumping = true;
}

void EnemyJumpAttackState::OnUpdateState() {
  if (isJumping && SeesOrMissing(groundChecker.Get()) && !IsFinishingDashingAttack) StartRoutine(_FinishJumpAttack());
}

void EnemyJumpAttackState::_Settle() {
  if (engine::Rigidbody2D* body = _Body()) {
    body->SetKinematic(false);
    body->SetVelocity({0, 0});
    body->SetGravityScale(1);
  }
}

// The landing ends the jump, so a second strike cannot start before the next leap.
engine::Routine EnemyJumpAttackState::_FinishJumpAttack() {
  isFinishingJumping = true;
  if (CombatSystem2D::CombatMeeleGameObject* weapon = meeleWeapon.Get()) weapon->Attack(delayActivation, weaponDurationActive);
  IsFinishingDashingAttack = true;
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->PlayAnimation(attackAnimation);
  _Settle();
  co_await engine::WaitForSeconds(attackDuration);
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->StateFinished();
  IsFinishingDashingAttack = false;
  IsDoingDashingAttack = false;
  isFinishingJumping = false;
  isJumping = false;
}

void EnemyJumpAttackState::OnExitState() {
  _Settle();
  if (EnemyBehaviour* b = BehaviourOf(*this)) b->targetToLook.Reset();
  OnExitStateExecuted();
}

}  // namespace game::AI::States
