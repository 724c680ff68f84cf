#pragma once
// EnemyChasePlayerOnGroundState: chases the hero through the navigation agent and stops at an
// offset short of him on the side the enemy faces. The offset is drawn once per entry (from
// [chaseOfFset, chaseOfFsetMax], optionally with a random sign) and each draw becomes the
// lower bound of the next. Only the x of the offset takes effect.
//
// ChasePlayerOnGroundState and FinalBossChasePlayerOnGroundState are the same chase under
// other names, so one object can carry several configured chases.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyChasePlayerOnGroundState : public EnemyState {
  ENGINE_CLASS(EnemyChasePlayerOnGroundState)

 public:
  std::vector<engine::AudioClipHandle> chaseSfx;
  engine::Vec2 targetPosition;
  float speed = 5;
  engine::Vec2 chaseOfFset{2, 0};
  engine::Vec2 chaseOfFsetMax{0, 0};
  float minDistance = 0.3f;
  engine::Ref<LayerChecker> enemyVision;
  float distance = 0;
  engine::Vec2 direction;
  engine::Vec3 currentOffset;
  engine::Vec3 _chaseOfFset;
  bool chaseCanBeNegativeX = false;
  bool chaseCanBeNegativeY = false;
  bool isUsingRigidbody = false;
  engine::Ref<engine::NavMeshAgent2D> agent;
  bool onThisState = false;

  void CalculateOffset();
  // False (and nothing changed) when there is no hero.
  bool CalculateDirection();

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
};

}  // namespace game::AI::States

namespace game::CombatSystem2D {

class ChasePlayerOnGroundState : public AI::States::EnemyChasePlayerOnGroundState {
  ENGINE_CLASS(ChasePlayerOnGroundState)
};

class FinalBossChasePlayerOnGroundState : public AI::States::EnemyChasePlayerOnGroundState {
  ENGINE_CLASS(FinalBossChasePlayerOnGroundState)
};

}  // namespace game::CombatSystem2D
