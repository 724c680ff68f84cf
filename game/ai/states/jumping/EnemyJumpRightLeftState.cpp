/*
 * Runs a repeating hop through three flags shared by OnUpdateState() and the _Jump() routine.
 * startedJumping marks a hop under way, isJumping goes up only once jumpDuration has passed, and
 * finishJump once waitDuration has passed too. The update then clears the first two on ground
 * contact, which lets the next hop begin. With the default 0.5 and 0.4 s, hops start at least 0.9
 * s apart.
 */
#include "game/ai/states/jumping/EnemyJumpRightLeftState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

namespace {
const char* const kSource = "Scripts/AI/States/Jumping/EnemyJumpRightLeftState";
}  // namespace

void EnemyJumpRightLeftState::OnEnterState() {
  isJumping = false;
  startedJumping = false;
  finishJump = false;
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->PlayAnimation(idleAnimation);
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void EnemyJumpRightLeftState::OnUpdateState() {
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (!isJumping) {
    // A wall turns the enemy even after take-off, but the ledge probe counts only before it, since
    // a hopping enemy has no floor ahead.
    if (StateSupport::Sees(blockChecker.Get()) || (!StateSupport::SeesOrMissing(fallChecker.Get()) && !startedJumping))
      StateSupport::TurnAround(*this, "OnUpdateState", kSource, __LINE__);
    if (!startedJumping) Jump();
    return;
  }
  // Reached only after jumpDuration, so the ground touched at take-off does not count as a
  // landing.
  if (!StateSupport::Sees(groundChecker.Get())) return;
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
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) b->PlayAnimation(jumpAnimation);
  // The facing is the fallback direction, used when takePlayerDirection is off or there is no
  // hero.
  float sign = StateSupport::Facing(*this);
  if (takePlayerDirection)
    if (engine::GameObject* hero = StateSupport::Hero()) {
      const float x = (StateSupport::Position(hero) - transform().position().xy()).Normalized().x;
      sign = engine::mathf::Sign(x);
      if (b) {
        b->AppendLog(x > 0 ? "CHANGE DIRECTION TO 0" : "CHANGE DIRECTION TO 180", "Jump", kSource, __LINE__);
        StateSupport::FaceX(*b, x);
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
  StateSupport::StopBody(*this);
}

}  // namespace game::AI::States
