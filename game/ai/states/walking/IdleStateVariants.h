#pragma once
// Idle copies: one enemy can carry several configured idle states (a short pause after an
// attack, a long rest after a chase). EnemyIdleStateOne and EnemyIdleStateTwo are idle
// states of the same family, so the game-over fallback finds them too. The AIEnemies idle
// state is a separate kind that does nothing but last for its exit time.
#include "game/ai/enemies/EnemyIdleState.h"

namespace game::AI::States {

class EnemyIdleStateOne : public EnemyIdleState {
  ENGINE_CLASS(EnemyIdleStateOne)
};

class EnemyIdleStateTwo : public EnemyIdleState {
  ENGINE_CLASS(EnemyIdleStateTwo)
};

}  // namespace game::AI::States

namespace game::AIEnemies::States {

class EnemyIdleState : public EnemyState {
  ENGINE_CLASS(AIEnemiesEnemyIdleState)

 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

}  // namespace game::AIEnemies::States
