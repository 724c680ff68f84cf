/*
 * Wakes randomly chosen platforms when the state is entered, then lets a timed routine report the
 * state finished. The two parts are independent, so with an empty list, or picks that hit only
 * dead references, the state still ends after `stateExitTime`.
 */
#include "game/ai/final_bosses/states/ActivatePlatformsState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"

namespace game::AI::FinalBosses {

void ActivatePlatformsState::OnEnterState() {
  engine::Random& random = gameObject()->runtime().random;
  // Guards the draw below, which needs at least one index. A pick that lands on an empty reference
  // is used up, not drawn again, so fewer than kPicks platforms may start.
  if (!platforms.empty())
    for (int i = 0; i < kPicks; ++i)
      if (FollowWayPoints* p = platforms[static_cast<size_t>(random.Range(0, static_cast<int>(platforms.size())))].Get())
        p->Activate();
  StartRoutine(_Finish());
}

engine::Routine ActivatePlatformsState::_Finish() {
  co_await engine::WaitForSeconds(stateExitTime);
  // OnExitState does not stop this routine, so it can wake after the boss has moved on; the
  // isCurrentState test keeps it from finishing whichever state runs by then.
  if (EnemyBehaviour* b = enemyBehaviour(); b && isCurrentState) b->StateFinished();
}

}  // namespace game::AI::FinalBosses
