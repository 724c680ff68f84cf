#pragma once
// FinalBossController: the configurable final boss. Like an ordinary enemy it starts in its
// initial state (or a random one) and then walks its states in order (or at random, never the
// same twice running) each time the running one finishes.
#include "game/ai/final_bosses/FinalBossBehaviour.h"

namespace game {

class FinalBossController : public FinalBossBehaviour {
  ENGINE_CLASS(FinalBossController)

 public:
  bool randomExecutionUpdate = false;
  bool randomExecutionAwake = false;

  void OnFinalBossAwake() override;
  void OnFinalBossUpdate() override;
};

}  // namespace game
