/*
 * Hands the two fight hooks to the inherited state machine, with an independent flag for the
 * opening and for later changes.
 */
#include "game/ai/final_bosses/FinalBossController.h"

namespace game {

void FinalBossController::OnFinalBossAwake() {
  if (randomExecutionAwake)
    ExecuteRandomState();
  else
    ExecuteDefaultState();
}

void FinalBossController::OnFinalBossUpdate() {
  if (randomExecutionUpdate)
    TryExecuteRandomState();
  else
    TryExecuteNextState();
}

}  // namespace game
