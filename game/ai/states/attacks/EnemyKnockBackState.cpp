/*
 * Replaces the body's motion with one push away from the hero, and stops it again on exit.
 */
#include "game/ai/states/attacks/EnemyKnockBackState.h"

#include "game/ai/states/attacks/AttackSupport.h"

namespace game::AI::States {

void EnemyKnockBackState::OnEnterState() {
  auto* body = GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Clearing the old velocity first keeps quick hits from adding up.
  body->SetVelocity({0, 0});
  std::optional<engine::Vec3> hero = HeroPosition();
  if (!hero) return;
  const engine::Vec2 away = (transform().position().xy() - hero->xy()).Normalized();
  // Multiplying by mass makes the speed independent of it: impulse 2 at mass 3 gives 6, and 6 / 3
  // is 2 again.
  body->AddForce(away * (knockBackImpulse * body->mass), engine::ForceMode2D::Impulse);
}

void EnemyKnockBackState::OnExitState() {
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

}  // namespace game::AI::States
