/*
 * Runs the common hurt entry, then throws the body with one impulse along the first usable
 * direction: from the hero, from the hit point, or backwards.
 */
#include "game/ai/states/walking/EnemyKnockBackHurtState.h"

#include "engine/core/GameObject.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyKnockBackHurtState::OnEnterState() {
  if (!_rigidbody2D) _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  EnemyHurtState::OnEnterState();
  engine::Rigidbody2D* body = _rigidbody2D.Get();
  if (!body) return;
  if (auto* agent = GetComponent<engine::NavMeshAgent2D>()) agent->ResetPath();

  const engine::Vec2 here = transform().position().xy();
  engine::Vec2 away;
  if (engine::GameObject* hero = StateSupport::Hero()) away = here - StateSupport::Position(hero);
  // The length is squared, so this catches distances under 0.001, where normalizing gives no
  // dependable direction. A missing hero leaves `away` at zero and lands here too.
  if (away.SqrLength() < 1e-6f)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) {
      const engine::Vec2 hit = b->damagePoint;
      // A damagePoint of exactly (0, 0) is taken as no hit point.
      if (hit.x != 0 || hit.y != 0) away = b->GetMassCenter() - hit;
    }
  if (away.SqrLength() < 1e-6f) away = {-transform().right().x, 0};
  // Earlier motion is cleared so that the impulse alone sets the throw.
  body->SetVelocity({0, 0});
  body->AddForce(away.Normalized() * knockBackForce, engine::ForceMode2D::Impulse);
}

void EnemyKnockBackHurtState::OnExitState() {
  StateSupport::StopBody(*this);
}

}  // namespace game::AI::States
