/*
 * Moves an enemy vertically until it is within minDistance of a height offsetY away from the
 * hero's. CalculateDirection works out goal, direction and distance; StateCanBeExecuted repeats
 * that and adds the probe checks, both for entry and on each update with a hero. The movement goes
 * through the rigid body when entry obtained one, otherwise straight through the transform.
 */
#include "game/ai/states/walking/EnemyClimbState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

bool EnemyClimbState::CalculateDirection() {
  engine::GameObject* hero = StateSupport::Hero();
  if (!hero) return false;
  const engine::Vec2 here = transform().position().xy();
  const engine::Vec2 heroAt = StateSupport::Position(hero);
  // With offsetY 2, an enemy at y = 3 and the hero at y = 10 give an offset of -2, a goal of 8 and
  // a distance of 5.
  currentOffsetY = -engine::mathf::Sign((heroAt - here).Normalized().y) * offsetY;
  const engine::Vec2 goal{heroAt.x, heroAt.y + currentOffsetY};
  direction = (goal - here).Normalized();
  // Height alone counts, since the climb never closes a sideways gap.
  distance = std::fabs(heroAt.y + currentOffsetY - here.y);
  direction.x = 0;
  // The y of the unit vector scales the speed: a goal 3 across and 4 up gives 0.8, so speed 10
  // climbs at 8. Below 0.2 it is set to a full 1 or -1, or the climb would crawl.
  if (std::fabs(direction.y) < 0.2f) direction.y = engine::mathf::Sign(direction.y);
  return true;
}

bool EnemyClimbState::StateCanBeExecuted() {
  if (!CalculateDirection()) return false;
  const bool upBlocked = StateSupport::Sees(upBlockChecker.Get());
  const bool ok = distance > minDistance && !upBlocked && !StateSupport::Sees(downBlockChecker.Get());
  if (upBlocked)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->OnWayIsBlocked();
  return ok && StateSupport::SeesOrMissing(enemyVision.Get()) && StateSupport::Sees(wallChecker.Get()) &&
         EnemyState::StateCanBeExecuted();
}

void EnemyClimbState::OnEnterState() {
  if (StateSupport::TakeBody(*this)) isUsingRigidbody = true;
  if (canLookAtPlayer)
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
}

void EnemyClimbState::OnUpdateState() {
  if (!StateSupport::Hero()) return;
  CalculateDirection();
  if (!StateCanBeExecuted()) {
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->StateFinished();
    return;
  }
  engine::Rigidbody2D* body = isUsingRigidbody ? _rigidbody2D.Get() : nullptr;
  if (body) {
    body->SetVelocity({body->velocity().x, direction.y * speed});
  } else {
    const float dt = gameObject()->runtime().time.deltaTime;
    transform().SetPosition(transform().position() + engine::Vec3(direction * (speed * dt)));
  }
}

void EnemyClimbState::OnExitState() {
  StateSupport::StopBody(*this);
}

}  // namespace game::AI::States
