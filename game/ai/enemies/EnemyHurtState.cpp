/*
 * Zeroes the body's velocity on entry, if the object has a body.
 */
#include "game/ai/enemies/EnemyHurtState.h"

namespace game::AI::States {

void EnemyHurtState::OnEnterState() {
  if (_rigidbody2D) _rigidbody2D->SetVelocity({0, 0});
}

}  // namespace game::AI::States
