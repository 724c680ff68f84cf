#pragma once
// EnemyFlyParabolicLungeState: dives towards the hero's height, turns upwards once it gets
// there and finishes when it has climbed `maxDistance` above (or below) that height again.
// The turn is cleared on every entry, so each lunge dives and climbs back.
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::States {

class EnemyFlyParabolicLungeState : public EnemyState {
  ENGINE_CLASS(EnemyFlyParabolicLungeState)

 public:
  engine::Vec2 moveSpeed;
  engine::Vec2 direction;
  float distance = 0;
  float minDistance = 0.3f;
  float maxDistance = 12;
  engine::Vec2 targetPosition;
  bool goUp = false;

  void OnEnterState() override;
  void OnUpdateState() override;
  void OnExitState() override {}
};

}  // namespace game::AI::States
