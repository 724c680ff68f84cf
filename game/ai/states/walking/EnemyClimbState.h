#pragma once
// EnemyClimbState: moves up or down along a wall towards the hero's height, stopping
// `offsetY` short of it (below a hero above, above a hero below). It finishes as soon as the
// wall probe loses the wall, a block probe meets something, the hero is out of sight or the
// height is reached.
#include "game/ai/enemies/EnemyState.h"
#include "game/player/LayerChecker.h"

namespace game::AI::States {

class EnemyClimbState : public EnemyState {
  ENGINE_CLASS(EnemyClimbState)

 public:
  engine::Ref<LayerChecker> upBlockChecker;
  engine::Ref<LayerChecker> downBlockChecker;
  engine::Ref<LayerChecker> wallChecker;
  float speed = 10;
  float offsetY = 2;
  float minDistance = 0.3f;
  bool canLookAtPlayer = false;
  engine::Ref<LayerChecker> enemyVision;
  float distance = 0;
  engine::Vec2 direction;
  float currentOffsetY = 0;
  bool isUsingRigidbody = false;

  // False (and nothing changed) when there is no hero.
  bool CalculateDirection();

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
};

}  // namespace game::AI::States
