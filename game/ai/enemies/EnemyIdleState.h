#pragma once
// EnemyIdleState: the enemy stands still and plays its clip. Also the state the behaviour
// falls back to when the game is over.
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::States {

class EnemyIdleState : public EnemyState {
  ENGINE_CLASS(EnemyIdleState)

 public:
  void OnEnterState() override;
  void OnExitState() override {}
};

}  // namespace game::AI::States
