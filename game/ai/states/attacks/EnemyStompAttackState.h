#pragma once
// Attack poses with no logic of their own: they play the state's clip and last its exit time.
// The stomp is the base of the bosses' attack states; EnemyAttackState is the generic pose of
// the older enemy family.
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::States {

class EnemyStompAttackState : public EnemyState {
  ENGINE_CLASS(EnemyStompAttackState)

 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

}  // namespace game::AI::States

namespace game::AIEnemies::States {

class EnemyAttackState : public EnemyState {
  ENGINE_CLASS(EnemyAttackState)

 public:
  void OnEnterState() override {}
  void OnExitState() override {}
};

}  // namespace game::AIEnemies::States
