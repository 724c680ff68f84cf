#include "game/ai/states/flying/EnemyFlyParabolicLungeState.h"

#include <cmath>

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyFlyParabolicLungeState::OnEnterState() {
  goUp = false;
  std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  // Without a hero the lunge aims at its own spot: it stays put and waits for its exit time.
  targetPosition = hero ? hero->xy() : transform().position().xy();
  const engine::Vec3 toTarget = engine::Vec3(targetPosition) - engine::Vec3(transform().position().xy());
  const engine::Vec3 n = toTarget.Normalized();
  direction = {n.x, n.y};
}

void EnemyFlyParabolicLungeState::OnUpdateState() {
  distance = std::fabs(targetPosition.y - transform().position().y);
  StateSupport::Translate(*this, {moveSpeed.x * direction.x, moveSpeed.y * direction.y});
  if (distance < minDistance && !goUp) {
    goUp = true;
    direction.y = -direction.y;
  }
  if (distance > maxDistance && goUp)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->StateFinished();
}

}  // namespace game::AI::States
