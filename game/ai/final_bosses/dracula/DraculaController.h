#pragma once
// The vampire lord's rule: when the running state finishes, any state but that one.
#include "game/ai/final_bosses/FinalBossBehaviour.h"

namespace game::AI::FinalBosses::DraculaBoss {

class DraculaController : public FinalBossBehaviour {
  ENGINE_CLASS(DraculaController)
 public:
  void OnFinalBossAwake() override { ExecuteDefaultState(); }
  void OnFinalBossUpdate() override {
    if (CurrentStateFinished()) ExecuteRandomStateExecptCurrent();
  }
};

}  // namespace game::AI::FinalBosses::DraculaBoss
