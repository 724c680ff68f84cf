/*
 * Raises the shield guard on entry; OnExitState() in the header lowers that same guard.
 */
#include "game/ai/states/summon/EnemyPoseStates.h"

#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyActivateShieldState::OnEnterState() { _shield.Raise(StateSupport::BehaviourOf(*this)); }

}  // namespace game::AI::States
