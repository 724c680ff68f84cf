/*
 * Cuts the burst on exit; the inherited sequence does the warning, firing and timed stop.
 */
#include "game/ai/states/attacks/EnemyMultipleShootsState.h"

namespace game::AI::States {

void EnemyMultipleShootsState::OnExitState() {
  if (CombatSystem2D::CombatGameObject* weapon = combatGameObject.Get()) weapon->StopAttack();
}

}  // namespace game::AI::States
