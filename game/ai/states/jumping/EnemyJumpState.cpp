/*
 * Launches one impulse after a short delay and finishes when the ground is seen again. _AddBody()
 * and _RemoveAddedBody() manage a temporary body, with hadRigidBody2D telling whether it must go.
 * _inState and _entry let a waiting routine notice that its state was left or entered anew.
 */
#include "game/ai/states/jumping/EnemyJumpState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyJumpState::_AddBody() {
  auto* body = gameObject()->AddComponent<engine::Rigidbody2D>();
  body->SetFreezeRotation(true);
  _addedBody = body;
  _rigidbody2D = body;
  hadRigidBody2D = false;
}

void EnemyJumpState::_RemoveAddedBody() {
  if (engine::Rigidbody2D* body = _addedBody.Get()) {
    gameObject()->runtime().Destroy(body);
    // Drops the reference as well, so that nothing here goes on using the destroyed body.
    if (_rigidbody2D == body) _rigidbody2D.Reset();
  }
  _addedBody.Reset();
}

void EnemyJumpState::OnEnterState() {
  _inState = true;
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    _rigidbody2D = body;
    hadRigidBody2D = true;
  } else {
    _AddBody();
  }
  Jump();
}

void EnemyJumpState::Jump() { StartRoutine(_Jump(++_entry)); }

engine::Routine EnemyJumpState::_Jump(unsigned entry) {
  isJumping = false;
  co_await engine::WaitForSeconds(kTakeOffDelay);
  // If the state was left and entered again during the wait, the old routine holds 1 while _entry
  // is 2, and it quits.
  if (!_inState || entry != _entry) co_return;
  // Covers a body that vanished during the delay; _AddBody() also clears hadRigidBody2D, so the
  // replacement is removed later.
  if (!_rigidbody2D) _AddBody();
  const float s = StateSupport::Facing(*this);
  _rigidbody2D->AddForce({s * jumpForce.x, jumpForce.y}, engine::ForceMode2D::Impulse);
  co_await engine::WaitForSeconds(kAirTime);
  if (_inState && entry == _entry) isJumping = true;
}

void EnemyJumpState::OnUpdateState() {
  if (!isJumping || !StateSupport::Sees(groundChecker.Get())) return;
  // OnExitState() may repeat this call; the emptied _addedBody makes the second one do nothing.
  if (!hadRigidBody2D) _RemoveAddedBody();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->StateFinished();
}

void EnemyJumpState::OnExitState() {
  _inState = false;
  isJumping = false;
  if (!hadRigidBody2D) _RemoveAddedBody();
}

}  // namespace game::AI::States
