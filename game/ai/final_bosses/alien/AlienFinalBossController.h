#pragma once
// The alien boss's rule: when an attack finishes, its name goes to the log and the next one is
// drawn, one chance in four for the first of the other two:
//
//   finished              1 in 4              otherwise
//   ThrowSpikes           LaunchFireWave      CircularBulletRain
//   LaunchFireWave        ThrowSpikes         CircularBulletRain
//   CircularBulletRain    ThrowSpikes         LaunchFireWave
//
// Written over the three state types like the head boss's rule; the alien boss's controller is
//   class AlienFinalBossController
//       : public AlienBossTransitions<ThrowSpikesState, LaunchFireWaveState, CircularBulletRainState> {
//     ENGINE_CLASS(AlienFinalBossController)
//   };
// declared beside those states (namespace AI::FinalBosses::AlienBoss).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/ai/final_bosses/FinalBossBehaviour.h"

namespace game::AI::FinalBosses::AlienBoss {

template <class ThrowSpikes, class LaunchFireWave, class CircularBulletRain>
class AlienBossTransitions : public FinalBossBehaviour {
 public:
  void OnFinalBossAwake() override { ExecuteDefaultState(); }

  void OnFinalBossUpdate() override {
    if (StateFinished<ThrowSpikes>()) {
      engine::Log::Info("ThrowSpikesState");
      _Pick<LaunchFireWave, CircularBulletRain>();
    }
    if (StateFinished<LaunchFireWave>()) {
      engine::Log::Info("LaunchFireWaveState");
      _Pick<ThrowSpikes, CircularBulletRain>();
    }
    if (StateFinished<CircularBulletRain>()) {
      engine::Log::Info("CircularBulletRainState");
      _Pick<ThrowSpikes, LaunchFireWave>();
    }
  }

 private:
  template <class Rare, class Usual>
  void _Pick() {
    if (gameObject()->runtime().random.Range(-2, 2) >= 1)
      ExecuteState<Rare>();
    else
      ExecuteState<Usual>();
  }
};

}  // namespace game::AI::FinalBosses::AlienBoss
