// The roster's yard: with the real hero standing in it, every new kind shows the states that
// make it what it is within 20 s; and a hit on the knight behind its shield glances off.
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/ai/states/summon/EnemyPoseStates.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"
#include "support/Paths.h"

namespace {

using namespace engine;
using namespace game;

struct RosterYard : ::testing::Test, test_support::GameTestWorld {
  RosterYard() : GameTestWorld({.seed = 17, .gameManager = false}) {}
  void Load() {
    std::string error;
    ASSERT_TRUE(rt.LoadScene(test_support::FixturesDir() + "/maps/EnemyRosterYard.tmj", &error)) << error;
    MakeGameManager();
    rt.StepFixed();
    ASSERT_NE(PlayerController::instance(), nullptr);
  }
  EnemyController* Kind(const std::string& name) {
    for (EnemyController* e : rt.FindObjectsOfType<EnemyController>())
      if (e->gameObject()->name == name) return e;
    return nullptr;
  }
};

TEST_F(RosterYard, EveryKindShowsItsOwnStatesWithinTwentySeconds) {
  Load();
  // Every reference of the eight templates and of the yard's properties resolves.
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  // The state each kind is known by, and one more of its own.
  const std::map<std::string, std::vector<std::string>> signature = {
      {"Bat", {"EnemyFlyParabolicLungeState", "EnemyChasePlayerFlyingState"}},
      {"Wisp", {"EnemyWaveFlyState", "EnemySummonProjectilesState"}},
      {"Ghost", {"EnemyTeleportState", "EnemyMeleeAttackState"}},
      {"Necromancer", {"FollowWayPointsWalkingState", "EnemySummonEnemiesState"}},
      {"Knight", {"EnemyPatrolState", "EnemyActivateShieldState"}},
      {"Spider", {"EnemyClimbState", "WalkRightLeftState"}},
      {"Hopper", {"EnemyJumpRightLeftState", "EnemyStompAttackState"}},
      {"Turret", {"EnemyActivationState", "EnemyMultipleShootsState"}},
  };
  std::map<std::string, std::set<std::string>> seen;
  size_t slimes = 0;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    rt.StepFixed();
    for (EnemyController* e : rt.FindObjectsOfType<EnemyController>())
      if (EnemyState* s = e->currentState.Get()) seen[e->gameObject()->name].insert(s->ClassName());
    slimes = std::max(slimes, Named("Slime").size());
  }
  for (const auto& [kind, states] : signature)
    for (const std::string& s : states) EXPECT_TRUE(seen[kind].contains(s)) << kind << " never in " << s;
  // The necromancer's summoning brought slimes into the yard.
  EXPECT_GE(slimes, 2u);
}

TEST_F(RosterYard, TheKnightsShieldTurnsHitsAsideUntilItIsLowered) {
  Load();
  EnemyController* knight = Kind("Knight");
  ASSERT_NE(knight, nullptr);
  auto* shield = knight->GetComponent<AI::States::EnemyActivateShieldState>();
  knight->ForceExecutionState(shield);
  const int health = knight->health;
  knight->TakeDamage(10);
  EXPECT_EQ(knight->health, health);
  for (int i = 0; i < 90 && shield->isCurrentState; ++i) rt.StepFixed();
  ASSERT_FALSE(shield->isCurrentState);
  knight->TakeDamage(10);
  EXPECT_EQ(knight->health, health - 10);
}

}  // namespace
