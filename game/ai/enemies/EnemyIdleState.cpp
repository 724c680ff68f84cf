#include "game/ai/enemies/EnemyIdleState.h"

namespace game::AI::States {

void EnemyIdleState::OnEnterState() {
  if (_rigidbody2D) _rigidbody2D->SetVelocity({0, 0});
}

}  // namespace game::AI::States
