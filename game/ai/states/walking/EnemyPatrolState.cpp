#include "game/ai/states/walking/EnemyPatrolState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/walking/GroundStateSupport.h"
#include "game/ai/states/walking/NavAgentUse.h"

namespace game::CombatSystem2D {

void EnemyPatrolState::CalculateTarget() {
  if (WayPointsManager* m = wayPointsManager.Get())
    targetPosition = randomPositions ? m->GetRandomPoint() : m->GetNextPoint();
}

void EnemyPatrolState::CalculateDirection() {
  distance = engine::Vec2::Distance(transform().position().xy(), targetPosition);
}

bool EnemyPatrolState::StateCanBeExecuted() {
  if (!wayPointsManager) return false;
  CalculateTarget();
  CalculateDirection();
  const bool go = distance > minDistance || (enemyVision && !enemyVision->isTouching());
  return go && EnemyState::StateCanBeExecuted();
}

void EnemyPatrolState::OnEnterState() {
  GroundStates::MaybePlaySfx(chaseSfx, gameObject()->runtime().random);
  if (engine::NavMeshAgent2D* a = GroundStates::TakeAgent(*this, agent, speed)) a->isStopped = false;
  CalculateDirection();
}

void EnemyPatrolState::OnUpdateState() {
  CalculateDirection();
  EnemyBehaviour* b = GroundStates::BehaviourOf(*this);
  if (b) b->SetRotationY(targetPosition.x - transform().position().x > 0 ? 0.f : 180.f);
  if (GroundStates::Sees(enemyVision.Get()) || distance <= minDistance) {
    if (b) b->StateFinished();
    return;
  }
  if (engine::NavMeshAgent2D* a = agent.Get()) {
    a->SetDestination({targetPosition.x, targetPosition.y, 0});
    a->speed = speed;
  }
}

void EnemyPatrolState::OnExitState() {
  if (engine::NavMeshAgent2D* a = agent.Get()) a->isStopped = true;
  if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->SetVelocity({0, 0});
}

}  // namespace game::CombatSystem2D
