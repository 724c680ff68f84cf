#pragma once
// EnemyPatrolState: walks to the next (or a random) point of a WayPointsManager through the
// navigation agent and finishes on arrival or when its vision probe sees the hero. Every
// candidacy draws a point, so a refused candidacy still moves the manager's walk on.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/enemies/WayPointsManager.h"
#include "game/player/LayerChecker.h"

namespace game::CombatSystem2D {

class EnemyPatrolState : public EnemyState {
  ENGINE_CLASS(EnemyPatrolState)

 public:
  std::vector<engine::AudioClipHandle> chaseSfx;
  engine::Vec2 targetPosition;
  float speed = 2;
  float distance = 0;
  float minDistance = 0.3f;
  engine::Ref<engine::NavMeshAgent2D> agent;
  engine::Ref<WayPointsManager> wayPointsManager;
  engine::Ref<LayerChecker> enemyVision;
  bool randomPositions = false;

  void CalculateTarget();
  void CalculateDirection();

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
};

}  // namespace game::CombatSystem2D
