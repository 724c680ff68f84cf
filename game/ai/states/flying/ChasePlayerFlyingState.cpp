/*
 * Being asked whether it can run draws a new offset and measures the way to the hero plus that
 * offset. Entering sets onThisState, which freezes the offset until exit, while updates keep
 * measuring against the moving hero. The chase finishes once the remaining distance is within
 * maxDistance.
 */
#include "game/ai/states/flying/ChasePlayerFlyingState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void ChasePlayerFlyingState::CalculateOffset() {
  // A redraw during the flight would make the target point jump.
  if (onThisState) return;
  engine::Random& random = gameObject()->runtime().random;
  if (offsetMax.x != 0) {
    // The last draw is the lower end: from 1 with a maximum of 3 it may give 2.5, and the next
    // draw then lies between 2.5 and 3, unless the sign was flipped.
    currentOffset.x = random.Range(currentOffset.x, offsetMax.x);
    if (chaseCanBeNegativeX) currentOffset.x *= StateSupport::RandomSign(random, -2, 2);
  }
  if (currentOffset.y != 0) {
    currentOffset.y = random.Range(currentOffset.y, offsetMax.y);
    if (chaseCanBeNegativeY) currentOffset.y *= StateSupport::RandomSign(random, -2, 2);
  }
}

bool ChasePlayerFlyingState::CalculateDirection() {
  std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  if (!hero) return false;
  _offset = currentOffset;
  direction = hero->xy() + _offset - transform().position().xy();
  distance = direction.Length();
  return true;
}

bool ChasePlayerFlyingState::StateCanBeExecuted() {
  CalculateOffset();
  CalculateDirection();
  // The same distance test ends the flight, so a chase does not start where it would finish at
  // once.
  return StateSupport::SeesOrMissing(enemyVision.Get()) && distance > maxDistance &&
         EnemyState::StateCanBeExecuted();
}

bool ChasePlayerFlyingState::ExecuteStateByTrigger() {
  return onlyExternExecution && StateSupport::Sees(enemyVision.Get());
}

void ChasePlayerFlyingState::OnEnterState() {
  onThisState = true;
  lastDirection = direction;
  if (canLookAtTarget)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
}

void ChasePlayerFlyingState::OnUpdateState() {
  // Without a hero the last direction and distance stay in force.
  CalculateDirection();
  if (distance > maxDistance) {
    StateSupport::Translate(*this, direction.Normalized() * speed);
  } else if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) {
    b->StateFinished();
  }
  lastDirection = direction;
}

}  // namespace game::AI::States
