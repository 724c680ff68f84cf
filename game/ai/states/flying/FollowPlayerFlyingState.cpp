/*
 * Steers towards a point beside the hero and starts a delayed turn when direction.x changes sign;
 * startChangeFacing keeps a second turn from starting meanwhile.
 */
#include "game/ai/states/flying/FollowPlayerFlyingState.h"

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AIEnemies {

void FollowPlayerFlyingState::OnUpdateState() {
  if (std::optional<engine::Vec3> hero = StateSupport::HeroPosition()) {
    const bool facesRight = transform().eulerAngles().y == 0;
    // With offset.x at 3, an enemy facing right aims 3 to the left of the hero.
    _offset = {facesRight ? -offset.x : offset.x, offset.y};
    direction = hero->xy() + _offset - transform().position().xy();
    if (engine::mathf::Sign(direction.x) != engine::mathf::Sign(lastDirection.x) && !startChangeFacing)
      StartRoutine(_ChangeFacing());
    distance = direction.Length();
  }
  if (distance > maxDistance) StateSupport::Translate(*this, direction.Normalized() * speed);
  lastDirection = direction;
}

engine::Routine FollowPlayerFlyingState::_ChangeFacing() {
  startChangeFacing = true;
  co_await engine::WaitForSeconds(kTurnDelay);
  // Uses direction as it is after the wait, not as it was when the turn was triggered.
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) StateSupport::FaceX(*b, direction.x);
  startChangeFacing = false;
}

}  // namespace game::AIEnemies
