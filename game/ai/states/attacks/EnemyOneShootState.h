#pragma once
// EnemyOneShootState: a warning, then one Attack() of the enemy's ranged weapon. The enemy
// turns towards the hero during the warning and stops turning when it fires. It never
// finishes by itself: its exit time ends it. The numbered copies let one enemy carry several
// configured shots.
#include "game/ai/states/attacks/EnemyShotState.h"

namespace game::AI::States {

class EnemyOneShootState : public EnemyShotState {
  ENGINE_CLASS(EnemyOneShootState)

 public:
  void OnExitState() override {}
};

class EnemyOneShootAttackStateOne : public EnemyOneShootState {
  ENGINE_CLASS(EnemyOneShootAttackStateOne)
};

class EnemyOneShootAttackStateTwo : public EnemyOneShootState {
  ENGINE_CLASS(EnemyOneShootAttackStateTwo)
};

class EnemyOneShootAttackStateOneThree : public EnemyOneShootState {
  ENGINE_CLASS(EnemyOneShootAttackStateOneThree)
};

}  // namespace game::AI::States
