/*
 * Picks the first state on waking and asks for a follow-up on updates, each choice with its own
 * random switch.
 */
#include "game/ai/enemies/EnemyController.h"

namespace game {

void EnemyController::OnEnemyAwake() {
  if (randomExecutionAwake)
    ExecuteRandomState();
  else
    ExecuteDefaultState();
}

void EnemyController::OnEnemyUpdate() {
  if (randomExecutionUpdate)
    TryExecuteRandomState();
  else
    TryExecuteNextState();
}

}  // namespace game
