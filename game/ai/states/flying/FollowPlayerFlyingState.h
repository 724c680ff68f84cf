#pragma once
// FollowPlayerFlyingState: hovers at an offset from the hero, on the side the enemy faces
// away from, and turns to face him 0.4 s after he crosses to its other side. It never
// finishes by itself.
#include "engine/core/Routine.h"
#include "game/ai/enemies/EnemyState.h"

namespace game::AIEnemies {

class FollowPlayerFlyingState : public EnemyState {
  ENGINE_CLASS(FollowPlayerFlyingState)

 public:
  static constexpr float kTurnDelay = 0.4f;

  float speed = 10;
  engine::Vec2 offset;
  float maxDistance = 0;
  float distance = 0;
  engine::Vec2 direction;
  engine::Vec2 lastDirection;
  engine::Vec2 _offset;
  bool startChangeFacing = false;

  void OnEnterState() override { lastDirection = direction; }
  void OnUpdateState() override;
  void OnExitState() override {}

 private:
  engine::Routine _ChangeFacing();
};

}  // namespace game::AIEnemies
