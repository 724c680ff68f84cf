/*
 * Steers a ground enemy to a point beside the hero. StateCanBeExecuted is both the entry test and,
 * through OnUpdateState, the test for going on: it settles the offset, measures the target and
 * asks the behaviour to look at the hero. onThisState, set on entry and cleared on exit, holds the
 * offset still while the chase runs.
 */
#include "game/ai/states/walking/EnemyChasePlayerOnGroundState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

namespace {
// From [from, to], times a sign with even odds when `canBeNegative` (the sign of an integer
// in [-2, 2), 0 counting as +).
float DrawOffset(engine::Random& random, float from, float to, bool canBeNegative) {
  // An upper bound of 0 means a fixed offset: `from` comes back as it is, with no draw and no
  // random sign.
  if (to == 0) return from;
  float v = random.Range(from, to);
  if (canBeNegative) v *= engine::mathf::Sign(static_cast<float>(random.Range(-2, 2)));
  return v;
}
}  // namespace

void EnemyChasePlayerOnGroundState::CalculateOffset() {
  // OnUpdateState gets here through StateCanBeExecuted, so without this return the target would
  // jump to a new offset on each update.
  if (onThisState) return;
  engine::Random& random = gameObject()->runtime().random;
  const float x = DrawOffset(random, chaseOfFset.x, chaseOfFsetMax.x, chaseCanBeNegativeX);
  const float y = DrawOffset(random, chaseOfFset.y, chaseOfFsetMax.y, chaseCanBeNegativeY);
  _chaseOfFset = {x, y, 0};
  chaseOfFset = {x, y};
}

bool EnemyChasePlayerOnGroundState::CalculateDirection() {
  engine::GameObject* hero = StateSupport::Hero();
  if (!hero) return false;
  const float s = StateSupport::Facing(*this);
  // Facing +1 with an offset of 2 and the hero at x = 10 puts the target at x = 8; facing -1 puts
  // it at 12.
  currentOffset.x = -s * _chaseOfFset.x;
  const engine::Vec2 here = transform().position().xy();
  targetPosition = StateSupport::Position(hero) + currentOffset.xy();
  direction = (targetPosition - here).Normalized();
  distance = engine::Vec2::Distance(here, targetPosition);
  direction.y = 0;
  // A target almost straight above or below leaves a tiny x, which is widened to a full step: 0.1
  // becomes 1.
  if (std::fabs(direction.x) <= 0.2f) direction.x = engine::mathf::Sign(direction.x);
  return true;
}

bool EnemyChasePlayerOnGroundState::StateCanBeExecuted() {
  CalculateOffset();
  const bool heroThere = CalculateDirection();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
  return heroThere && distance > minDistance && StateSupport::SeesOrMissing(enemyVision.Get()) &&
         EnemyState::StateCanBeExecuted();
}

void EnemyChasePlayerOnGroundState::OnEnterState() {
  StateSupport::MaybePlaySfx(chaseSfx, gameObject()->runtime().random);
  if (engine::NavMeshAgent2D* a = StateSupport::TakeAgent(*this, agent, speed)) a->isStopped = false;
  if (StateSupport::TakeBody(*this)) isUsingRigidbody = true;
  onThisState = true;
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
}

void EnemyChasePlayerOnGroundState::OnUpdateState() {
  // Without a hero the state neither finishes here nor gives the agent a new destination.
  if (!StateSupport::Hero()) return;
  CalculateDirection();
  if (StateCanBeExecuted()) {
    if (engine::NavMeshAgent2D* a = agent.Get()) {
      a->SetDestination({targetPosition.x, targetPosition.y, 0});
      a->speed = speed;
    }
  } else if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) {
    b->StateFinished();
  }
}

void EnemyChasePlayerOnGroundState::OnExitState() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
  if (engine::NavMeshAgent2D* a = agent.Get()) a->isStopped = true;
  onThisState = false;
  StateSupport::StopBody(*this);
}

}  // namespace game::AI::States
