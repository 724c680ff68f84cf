#pragma once
// The boss families that open with their initial state and then, each time a state finishes,
// pick another at random (never the one that just ran). They differ only in their states,
// which live beside each family's controller.
#include "game/ai/final_bosses/FinalBossBehaviour.h"

namespace game {

class RandomFamilyBoss : public FinalBossBehaviour {
  ENGINE_CLASS(RandomFamilyBoss)
 public:
  void OnFinalBossAwake() override { ExecuteDefaultState(); }
  void OnFinalBossUpdate() override { TryExecuteRandomState(); }
};

#define GAME_RANDOM_FAMILY_BOSS(Family, Controller) \
  namespace AI::FinalBosses::Family {              \
  class Controller : public RandomFamilyBoss {      \
    ENGINE_CLASS(Controller)                        \
  };                                                \
  }

GAME_RANDOM_FAMILY_BOSS(GhostWarriorBoss, GhostWarriorBossController)
GAME_RANDOM_FAMILY_BOSS(HeavyArmorBoss, HeavyArmorBossController)
GAME_RANDOM_FAMILY_BOSS(IceWomanBoss, IceWomanBossController)
GAME_RANDOM_FAMILY_BOSS(MartialBoss, MartialBossController)
GAME_RANDOM_FAMILY_BOSS(MecaSpiderBoss, MecaSpiderBossController)
GAME_RANDOM_FAMILY_BOSS(MecaSpiderBoss, AbominationBossController)
GAME_RANDOM_FAMILY_BOSS(RinoBoss, RinoBossController)

#undef GAME_RANDOM_FAMILY_BOSS

}  // namespace game
