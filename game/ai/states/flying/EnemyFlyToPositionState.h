#pragma once
// EnemyFlyToPositionState: flies to a destination object (plus an offset on the side the
// enemy faces away from) and finishes there. The respawner hands a fresh enemy its
// destination. Without a destination it keeps flying along its last direction.
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::States {

class EnemyFlyToPositionState : public EnemyState {
  ENGINE_CLASS(EnemyFlyToPositionState)

 public:
  float speed = 10;
  engine::Vec2 offset;
  float maxDistance = 0.3f;
  float distance = 0;
  bool canLookAtTarget = false;
  engine::Ref<engine::GameObject> destination;
  engine::Vec2 direction;
  engine::Vec2 lastDirection;
  engine::Vec2 _offset;

  void SetDestination(engine::GameObject* target);
  void CalculateDirection();

  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override;
};

}  // namespace game::AI::States
