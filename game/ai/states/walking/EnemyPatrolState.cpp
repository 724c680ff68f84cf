/*
 * Walks an enemy to one way point per entry. The point is chosen during candidacy, in
 * StateCanBeExecuted, and stays in targetPosition for the entry and the updates, which only
 * measure the distance to it again.
 */
#include "game/ai/states/walking/EnemyPatrolState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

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
  // With minDistance 0.3, a point 0.5 away passes by distance alone; one 0.2 away passes only when
  // SeesOrMissing returns false.
  const bool go = distance > minDistance || !StateSupport::SeesOrMissing(enemyVision.Get());
  return go && EnemyState::StateCanBeExecuted();
}

void EnemyPatrolState::OnEnterState() {
  StateSupport::MaybePlaySfx(chaseSfx, gameObject()->runtime().random);
  if (engine::NavMeshAgent2D* a = StateSupport::TakeAgent(*this, agent, speed)) a->isStopped = false;
  // The target comes from the candidacy before; drawing again here would skip a point of the
  // manager's walk.
  CalculateDirection();
}

void EnemyPatrolState::OnUpdateState() {
  CalculateDirection();
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) StateSupport::FaceX(*b, targetPosition.x - transform().position().x);
  if (StateSupport::Sees(enemyVision.Get()) || distance <= minDistance) {
    if (b) b->StateFinished();
    // Leaving here keeps the finished walk from giving the agent another destination.
    return;
  }
  if (engine::NavMeshAgent2D* a = agent.Get()) {
    a->SetDestination({targetPosition.x, targetPosition.y, 0});
    a->speed = speed;
  }
}

void EnemyPatrolState::OnExitState() {
  if (engine::NavMeshAgent2D* a = agent.Get()) a->isStopped = true;
  StateSupport::StopBody(*this);
}

}  // namespace game::CombatSystem2D
