#pragma once
// EnemyKnockBackHurtState: the hurt state of ground enemies with a body. Besides stopping,
// the hit throws the enemy back along the floor, away from the hero (away from the hit point
// when there is no hero: the sword's point can lie beyond a close enemy); the body's drag
// brings it to rest, and leaving the state stops it. The object's navigation agent is halted
// first so that it does not cancel the throw.
#include "game/ai/enemies/EnemyHurtState.h"

namespace game::AI::States {

class EnemyKnockBackHurtState : public EnemyHurtState {
  ENGINE_CLASS(EnemyKnockBackHurtState)

 public:
  float knockBackForce = 3;  // impulse

  void OnEnterState() override;
  void OnExitState() override;
};

}  // namespace game::AI::States
