#include "game/ai/states/jumping/EnemyJumpRightLeftState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/walking/GroundStateSupport.h"
#include "game/ai/states/walking/WalkRightLeftState.h"

namespace game::AI::States {

namespace {
const char* const kSource = "Scripts/AI/States/Jumping/EnemyJumpRightLeftState";
}  // namespace

void EnemyJumpRightLeftState::OnEnterState() {
  isJumping = false;
  startedJumping = false;
  finishJump = false;
  if (EnemyBehaviour* b = GroundStates::BehaviourOf(*this)) b->PlayAnimation(idleAnimation);
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void EnemyJumpRightLeftState::OnUpdateState() {
  EnemyBehaviour* b = GroundStates::BehaviourOf(*this);
  if (!isJumping) {
    if (GroundStates::Sees(blockChecker.Get()) || (!GroundStates::SeesOrMissing(fallChecker.Get()) && !startedJumping))
      TurnAround(*this, "OnUpdateState", kSource, __LINE__);
    if (!startedJumping) Jump();
    return;
  }
  LayerChecker* ground = groundChecker.Get();
  if (!ground || !ground->isTouching()) return;
  if (b) b->PlayAnimation(idleAnimation);
  if (finishJump) {
    isJumping = false;
    startedJumping = false;
  }
}

void EnemyJumpRightLeftState::Jump() { StartRoutine(_Jump()); }

engine::Routine EnemyJumpRightLeftState::_Jump() {
  startedJumping = true;
  finishJump = false;
  EnemyBehaviour* b = GroundStates::BehaviourOf(*this);
  if (b) b->PlayAnimation(jumpAnimation);
  float sign = engine::mathf::Sign(transform().right().x);
  if (takePlayerDirection)
    if (engine::GameObject* hero = GroundStates::Hero()) {
      const float x = (GroundStates::Position(hero) - transform().position().xy()).Normalized().x;
      sign = engine::mathf::Sign(x);
      if (b) {
        b->AppendLog(x > 0 ? "CHANGE DIRECTION TO 0" : "CHANGE DIRECTION TO 180", "Jump", kSource, __LINE__);
        b->SetRotationY(x > 0 ? 0.f : 180.f);
      }
    }
  if (engine::Rigidbody2D* body = _rigidbody2D.Get())
    body->AddForce({sign * jumpForce.x, jumpForce.y}, engine::ForceMode2D::Impulse);
  co_await engine::WaitForSeconds(jumpDuration);
  isJumping = true;
  co_await engine::WaitForSeconds(waitDuration);
  finishJump = true;
}

void EnemyJumpRightLeftState::OnExitState() {
  if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->SetVelocity({0, 0});
}

}  // namespace game::AI::States
