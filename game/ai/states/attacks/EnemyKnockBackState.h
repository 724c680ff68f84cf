#pragma once
// EnemyKnockBackState: the hurt reaction of the top-down enemies. As a hurt state it is
// force-started on every hit; it pushes the body away from the hero and lets the body's drag
// settle it, then stands still until its exit time ends it.
#include "game/ai/enemies/EnemyHurtState.h"

namespace game::AI::States {

class EnemyKnockBackState : public EnemyHurtState {
  ENGINE_CLASS(EnemyKnockBackState)

 public:
  float knockBackImpulse = 2;  // per unit of body mass

  void OnEnterState() override;
  void OnExitState() override;
};

}  // namespace game::AI::States
