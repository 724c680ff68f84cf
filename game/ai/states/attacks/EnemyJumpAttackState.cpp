/*
 * Entry clears the jump flags and starts the leap as a routine, which raises isJumping only after
 * the take-off time. From then on the update polls the ground probe and hands over to the
 * inherited _Strike(). The strike hooks and _Settle() bring the flags and the body back for the
 * next leap.
 */
#include "game/ai/states/attacks/EnemyJumpAttackState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

bool EnemyJumpAttackState::StateCanBeExecuted() {
  distance = StateSupport::DistanceToHero(*this);
  return StateSupport::SeesOrMissing(enemyVision.Get()) && distance < maxDistanceToJump;
}

void EnemyJumpAttackState::OnEnterState() {
  isJumping = false;
  isFinishingJumping = false;
  OnEnteredState();
  _TakeBody();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
  if (!attackAtHighestPoint) StartRoutine(_Jump());
}

engine::Routine EnemyJumpAttackState::_Jump() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->PlayAnimation(jumpAnimation);
  const float facing = StateSupport::Facing(*this);
  if (engine::Rigidbody2D* body = _Body())
    body->AddForce({facing * jumpForce.x, jumpForce.y}, engine::ForceMode2D::Impulse);
  // At launch the probe may still touch the floor; without this wait the strike could start before
  // the enemy has left it.
  co_await engine::WaitForSeconds(kTakeOffTime);
  isJumping = true;
}

void EnemyJumpAttackState::OnUpdateState() {
  if (isJumping && StateSupport::SeesOrMissing(groundChecker.Get()) && !IsFinishingDashingAttack) StartRoutine(_Strike());
}

void EnemyJumpAttackState::_Settle() {
  EnemyStrikeState::_Settle();
  if (engine::Rigidbody2D* body = _Body()) body->SetGravityScale(1);
}

}  // namespace game::AI::States
