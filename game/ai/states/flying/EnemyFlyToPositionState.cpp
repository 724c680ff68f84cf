/*
 * Steers towards a destination object, measuring direction and distance anew in each update while
 * that object exists. SetDestination() can also make it the enemy's look target, which leaving the
 * state clears.
 */
#include "game/ai/states/flying/EnemyFlyToPositionState.h"

#include "engine/core/GameObject.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyFlyToPositionState::SetDestination(engine::GameObject* target) {
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) b->AppendLog(" EnemyFlyToPositionState SetDestination", "SetDestination", __FILE__, __LINE__);
  destination = target;
  if (canLookAtTarget && b) b->targetToLook = target;
}

void EnemyFlyToPositionState::CalculateDirection() {
  // Only a y angle of exactly 0 counts as facing right. An offset.x of 2 then becomes -2, a point
  // to the left of the destination; otherwise it stays 2.
  const bool facesRight = transform().eulerAngles().y == 0;
  _offset = {facesRight ? -offset.x : offset.x, offset.y};
  direction = StateSupport::Position(destination.Get()) + _offset - transform().position().xy();
  distance = direction.Length();
}

void EnemyFlyToPositionState::OnEnterState() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this))
    b->AppendLog("EXECUTION OF : EnemyFlyToPositionState", "OnEnterState", __FILE__, __LINE__);
  lastDirection = direction;
}

void EnemyFlyToPositionState::OnUpdateState() {
  // Once the destination is gone, the last direction and distance remain in use. If none was ever
  // measured, the default distance of 0 is within maxDistance and the first update finishes the
  // state.
  if (destination) CalculateDirection();
  if (distance > maxDistance) {
    StateSupport::Translate(*this, direction.Normalized() * speed);
  } else if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) {
    b->StateFinished();
  }
  lastDirection = direction;
}

void EnemyFlyToPositionState::OnExitState() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
}

}  // namespace game::AI::States
