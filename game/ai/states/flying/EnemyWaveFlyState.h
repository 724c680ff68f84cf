#pragma once
// Flying poses. EnemyWaveFlyState bobs the enemy up and down (a cosine of the game time) and
// never finishes by itself; EnemyFlyGoOutState does nothing but play its clip for its exit
// time (a flier leaving the screen).
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::States {

class EnemyWaveFlyState : public EnemyState {
  ENGINE_CLASS(EnemyWaveFlyState)

 public:
  float amplitude = 1;
  float speed = 1;

  void OnEnterState() override {}
  void OnUpdateState() override;
  void OnExitState() override {}
};

class EnemyFlyGoOutState : public EnemyState {
  ENGINE_CLASS(EnemyFlyGoOutState)

 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

}  // namespace game::AI::States
