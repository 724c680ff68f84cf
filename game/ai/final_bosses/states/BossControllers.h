#pragma once
// The head and alien bosses' controllers: their transition rules over their own attacks.
#include "game/ai/final_bosses/alien/AlienFinalBossController.h"
#include "game/ai/final_bosses/head/HeadBossController.h"
#include "game/ai/final_bosses/states/FamilyStates.h"

namespace game::AI::FinalBosses::HeadBoss {

class HeadBossController : public HeadBossTransitions<FireRainState, LaunchFireChaserState, LaunchSpiralBulletsState> {
  ENGINE_CLASS(HeadBossController)
};

}  // namespace game::AI::FinalBosses::HeadBoss

namespace game::AI::FinalBosses::AlienBoss {

class AlienFinalBossController
    : public AlienBossTransitions<ThrowSpikesState, LaunchFireWaveState, CircularBulletRainState> {
  ENGINE_CLASS(AlienFinalBossController)
};

}  // namespace game::AI::FinalBosses::AlienBoss
