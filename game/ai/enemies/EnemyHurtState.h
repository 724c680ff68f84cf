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

}  // namespace game::AI::States
