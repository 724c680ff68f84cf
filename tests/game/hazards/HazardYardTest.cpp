// The hazard yard from its map: the hero and a goblin each stand on a spike plate that starts
// its cycle after 3 s (when the arrival is over), and its first showing kills both; the movers
// round them move. The goblin dies in the same frame as the hero, so its death has to run to its
// end in the game over that follows.
#include <gtest/gtest.h>

#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"
#include "support/Paths.h"

namespace {

using namespace engine;
using namespace game;

struct HazardYardTest : ::testing::Test, test_support::GameTestWorld {
  HazardYardTest() : GameTestWorld({.seed = 9, .gameManager = false}) {}
  ~HazardYardTest() override { PlayerController::SetCurrentPortalLookup(nullptr); }
};

TEST_F(HazardYardTest, TheFirstShowingKillsTheHeroAndTheGoblinOnTheirPlatesAndTheMoversMove) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(test_support::FixturesDir() + "/maps/HazardYard.tmj", &error)) << error;
  MakeStandInHud();
  MakeGameManager();
  PlayerController* hero = PlayerController::instance();
  GameObject* goblinObject = rt.Find("Goblin");
  GameObject* ball = rt.Find("OrbitingBall");
  ASSERT_TRUE(hero && goblinObject && ball);
  auto* goblin = goblinObject->GetComponent<EnemyBehaviour>();
  Ref<GameObject> goblinRef(goblinObject);
  Transform* orbiter = ball->transform().GetChild(0);
  const Vec3 orbitStart = orbiter->position();
  const int kills = gm->totalKilledEnemies;
  const int score = gm->totalScore;

  Until(2.9);
  EXPECT_FALSE(hero->died);
  EXPECT_FALSE(goblin->enemyIsDead);
  EXPECT_NE(orbiter->position(), orbitStart);
  Until(3.4);
  EXPECT_TRUE(hero->died);
  EXPECT_EQ(gm->gameState, GameState::GameOver);
  EXPECT_TRUE(goblin->enemyIsDead);
  EXPECT_EQ(gm->totalKilledEnemies, kills + 1);
  EXPECT_GT(Named("Splat").size(), 0u) << "the goblin bled on the grass";
  EXPECT_EQ(gm->totalScore, score + goblin->difficulty) << "the death ran on in the game over";
  EXPECT_EQ(goblinObject->tag, "InactiveEnemy");
  Until(4.5);
  EXPECT_FALSE(goblinRef) << "the dead goblin is removed";
}

TEST_F(HazardYardTest, GodModeKeepsTheHeroStandingOnHisPlate) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(test_support::FixturesDir() + "/maps/HazardYard.tmj", &error)) << error;
  MakeStandInHud();
  MakeGameManager();
  gm->godMode = true;
  PlayerController* hero = PlayerController::instance();
  GameObject* goblinObject = rt.Find("Goblin");
  ASSERT_TRUE(hero && goblinObject);
  Ref<GameObject> goblinRef(goblinObject);

  Until(6.0);
  EXPECT_FALSE(hero->died) << "the plate showed twice under him";
  EXPECT_TRUE(hero->spriteHolder->gameObject()->activeSelf());
  EXPECT_EQ(gm->gameState, GameState::InGame);
  EXPECT_TRUE(!goblinRef || goblinRef->GetComponent<EnemyBehaviour>()->enemyIsDead) << "god mode is the hero's alone";
}

}  // namespace
