/*
 * Walks an enemy left or right at random within a range around the place of its first entry. Entry
 * picks directionX and the matching clip; each update moves first and then reuses
 * StateCanBeExecuted to decide whether to go on.
 */
#include "game/ai/states/walking/EnemyWalkingInDeffenseModeState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

bool EnemyWalkingInDeffenseModeState::StateCanBeExecuted() {
  using StateSupport::Sees;
  using StateSupport::SeesOrMissing;
  // While directionX still has its initial 0, neither side's probes are consulted; after that,
  // only those on the side of the chosen direction are.
  if (directionX > 0 && (Sees(blockCheckerFront.Get()) || !SeesOrMissing(fallCheckerFront.Get()))) return false;
  if (directionX < 0 && (Sees(blockCheckerBack.Get()) || !SeesOrMissing(fallCheckerBack.Get()))) return false;
  if (_rangeSet) {
    const float x = transform().position().x;
    if ((directionX > 0 && x >= maxTempX) || (directionX < 0 && x <= minTempX)) return false;
  }
  if (Sees(finishStateVision.Get())) return false;
  return EnemyState::StateCanBeExecuted();
}

void EnemyWalkingInDeffenseModeState::OnEnterState() {
  // A first entry at x = 5 with the default limits gives the range -7 to 17. Taking it anew on
  // later entries would let the range drift along with the enemy.
  if (!_rangeSet) {
    _rangeSet = true;
    currentX = transform().position().x;
    minTempX = currentX + minX;
    maxTempX = currentX + maxX;
  }
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) b->SetLookAtPlayer();
  // The draw gives -2, -1, 0 or 1; 0 counts as positive, so both directions are equally likely and
  // the enemy never stands still.
  directionX = engine::mathf::Sign(static_cast<float>(gameObject()->runtime().random.Range(-2, 2)));
  const bool backwards = directionX != StateSupport::Facing(*this);
  if (b) b->PlayAnimation(backwards ? walkInReverse : walkFront);
}

void EnemyWalkingInDeffenseModeState::OnUpdateState() {
  const float dt = gameObject()->runtime().time.deltaTime;
  transform().SetPosition(transform().position() + engine::Vec3{directionX * moveSpeed * dt, 0, 0});
  // The test follows the step, so a limit can be passed by up to one step: 0.04 at speed 2 and a
  // 0.02 s frame.
  if (!StateCanBeExecuted())
    if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->StateFinished();
}

void EnemyWalkingInDeffenseModeState::OnExitState() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
}

}  // namespace game::AI::States
