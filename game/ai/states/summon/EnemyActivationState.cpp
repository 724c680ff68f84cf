/*
 * Holds a damage guard up until the probe sees the hero, then lowers it and runs a timed wake-up.
 */
#include "game/ai/states/summon/EnemyActivationState.h"

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyActivationState::OnEnterState() {
  if (!awakening) _dormant.Raise(StateSupport::BehaviourOf(*this));
}

void EnemyActivationState::OnUpdateState() {
  if (awakening || !StateSupport::Sees(enemyActivationVision.Get())) return;
  // Set before the routine starts, so later updates do not start another.
  awakening = true;
  StartRoutine(_WakeUp());
}

engine::Routine EnemyActivationState::_WakeUp() {
  _dormant.Lower();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->PlayAnimation(awakeAnimation);
  co_await engine::WaitForSeconds(awakeDuration);
  SummonSupport::FinishIfStillRunning(*this);
}

// Needed when the state is left while still dormant; otherwise the guard would stay up.
void EnemyActivationState::OnExitState() { _dormant.Lower(); }

}  // namespace game::AI::States
