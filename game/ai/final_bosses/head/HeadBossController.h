#pragma once
// The head boss's rule. Its three attacks chain by chance each time one finishes:
//
//   finished        next
//   FireRain        FireChaser 1 in 4, else FireRain again
//   FireChaser      SpiralBullets 2 in 5; else FireChaser 2 in 5 of the rest, else FireRain
//   SpiralBullets   FireChaser 1 in 4, else FireRain
//
// The rule is written over the three state types, so it can be exercised before the head
// boss's own attack states exist. The head boss's controller is
//   class HeadBossController
//       : public HeadBossTransitions<FireRainState, LaunchFireChaserState, LaunchSpiralBulletsState> {
//     ENGINE_CLASS(HeadBossController)
//   };
// declared beside those states (namespace AI::FinalBosses::HeadBoss).
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"

namespace game::AI::FinalBosses::HeadBoss {

template <class FireRain, class FireChaser, class SpiralBullets>
class HeadBossTransitions : public FinalBossBehaviour {
 public:
  void OnFinalBossAwake() override { ExecuteDefaultState(); }

  // Each rule in order; starting a state clears stateFinished, so one rule fires at most.
  void OnFinalBossUpdate() override {
    engine::Random& random = gameObject()->runtime().random;
    if (StateFinished<FireRain>()) {
      if (random.Range(-2, 2) >= 1)
        ExecuteState<FireChaser>();
      else
        ExecuteState<FireRain>();
    }
    if (StateFinished<FireChaser>()) {
      if (random.Range(-2, 3) >= 1)
        ExecuteState<SpiralBullets>();
      else if (random.Range(-2, 3) >= 1)
        ExecuteState<FireChaser>();
      else
        ExecuteState<FireRain>();
    }
    if (StateFinished<SpiralBullets>()) {
      if (random.Range(-2, 2) >= 1)
        ExecuteState<FireChaser>();
      else
        ExecuteState<FireRain>();
    }
  }
};

}  // namespace game::AI::FinalBosses::HeadBoss
