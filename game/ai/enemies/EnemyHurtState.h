#pragma once
// EnemyHurtState: the reaction to a hit. The behaviour force-starts the first one of its
// object on every hit, lethal or not; it finishes through its exit time.
#include "game/ai/enemies/EnemyState.h"

namespace game::AI::States {

class EnemyHurtState : public EnemyState {
  ENGINE_CLASS(EnemyHurtState)

 public:
  EnemyHurtState() { onlyExternExecution = true; }
  void OnEnterState() override;
  void OnExitState() override {}
};

// A configured copy of the hurt reaction; the behaviour's hit finds it as a hurt state too.
class EnemyHurtStateOne : public EnemyHurtState {
  ENGINE_CLASS(EnemyHurtStateOne)
};

}  // namespace game::AI::States
