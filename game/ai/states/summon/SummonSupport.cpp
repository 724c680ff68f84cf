/*
 * Ends a state only while its behaviour still runs it, and forces useWeakPoints on between Raise
 * and Lower.
 */
#include "game/ai/states/summon/SummonSupport.h"

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States::SummonSupport {

void FinishIfStillRunning(EnemyState& state, bool sameEntry) {
  EnemyBehaviour* b = StateSupport::BehaviourOf(state);
  if (b && sameEntry && b->currentState.Get() == &state && state.isCurrentState) b->StateFinished();
}

void DamageGuard::Raise(EnemyBehaviour* behaviour) {
  // A second Raise must stop here: it would save the forced true as the enemy's own setting.
  if (_raised || !behaviour) return;
  _behaviour = behaviour;
  _saved = behaviour->useWeakPoints;
  behaviour->useWeakPoints = true;
  _raised = true;
}

void DamageGuard::Lower() {
  if (!_raised) return;
  if (EnemyBehaviour* b = _behaviour.Get()) b->useWeakPoints = _saved;
  _raised = false;
}

}  // namespace game::AI::States::SummonSupport
