#pragma once
// EnemyMultipleShootsState: a warning, then the enemy's ranged weapon fires for attackDuration
// and is stopped. Leaving the state early stops the weapon too (and the running sequence stops
// it again when its time is up). It never finishes by itself: its exit time ends it.
#include "game/ai/states/attacks/EnemyShotState.h"

namespace game::AI::States {

class EnemyMultipleShootsState : public EnemyShotState {
  ENGINE_CLASS(EnemyMultipleShootsState)

 public:
  float attackDuration = 2;

  void OnExitState() override;

 protected:
  std::optional<float> _FiringTime() const override { return attackDuration; }
};

}  // namespace game::AI::States
