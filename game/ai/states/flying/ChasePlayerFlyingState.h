#pragma once
// ChasePlayerFlyingState: flies straight at a point offset from the hero and finishes there.
// The offset is drawn anew each time the chase is a candidate while not running, starting
// from the last draw. A chaser that only runs by outside request starts itself the moment its
// vision probe sees the hero, awake or not.
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class ChasePlayerFlyingState : public EnemyState {
  ENGINE_CLASS(ChasePlayerFlyingState)

 public:
  float speed = 10;
  engine::Vec2 offsetMax;
  float maxDistance = 0.3f;
  float distance = 0;
  bool canLookAtTarget = false;
  engine::Ref<LayerChecker> enemyVision;
  engine::Vec2 direction;
  engine::Vec2 lastDirection;
  engine::Vec2 _offset;
  engine::Vec2 currentOffset;
  bool chaseCanBeNegativeX = false;
  bool chaseCanBeNegativeY = false;
  bool onThisState = false;

  void CalculateOffset();
  // False (and nothing changed) without a hero.
  bool CalculateDirection();

  bool StateCanBeExecuted() override;
  bool ExecuteStateByTrigger() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override { onThisState = false; }
};

}  // namespace game::AI::States

namespace game::CombatSystem2D {

// Configured copies of the flying chase, so one enemy can carry several.
class EnemyChasePlayerFlyingState : public AI::States::ChasePlayerFlyingState {
  ENGINE_CLASS(EnemyChasePlayerFlyingState)
};

class FinalBossChasePlayerFlyingState : public AI::States::ChasePlayerFlyingState {
  ENGINE_CLASS(FinalBossChasePlayerFlyingState)
};

}  // namespace game::CombatSystem2D
