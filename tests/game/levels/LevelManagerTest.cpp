// The level manager: the rank table, the level name the HUD receives, the totals taken when
// the level is built, and the counters the game manager and the win page reach.
#include "LevelsWorld.h"
#include "engine/content/Content.h"
#include "game/ai/enemies/EnemyController.h"
#include "game/economy/Coin.h"
#include "game/levels/LevelManager.h"
#include "game/ui/LevelResults.h"

namespace levels_test {
namespace {

using game::LevelManager;

// One row of the rank table: what the level holds, what was taken, and the rank the manager had
// before. previousRank only matters when both totals are zero.
struct RankCase {
  const char* what;
  int totalCoins, totalEnemies, coins, kills;
  float previousRank;
  const char* letter;
};

using LevelRank = LevelsWorld;

// With one kind present, the rank is that kind's share: 7 of 10 coins is 0.7, a B. With both, it
// is the mean of the two shares: 5 of 10 coins and 1 of 4 enemies give (0.5 + 0.25) / 2 = 0.375, a
// D. With neither, there is nothing to divide by and the earlier rank stays.
TEST_F(LevelRank, FollowsTheShareOfCoinsAndKillsOfWhatTheLevelHolds) {
  const RankCase cases[] = {
      {"coins only: 7 of 10", 10, 0, 7, 0, 0, "B"},
      {"coins only: none taken", 10, 0, 0, 0, 0.9f, "D"},
      {"enemies only: all killed", 0, 4, 0, 4, 0, "A"},
      {"enemies only: 2 of 5", 0, 5, 0, 2, 0, "C"},
      {"both: all coins, no kills", 10, 4, 10, 0, 0, "C"},
      {"both: all of both", 10, 4, 10, 4, 0, "A"},
      {"both: 5 of 10 coins, 1 of 4 enemies", 10, 4, 5, 1, 0, "D"},
      {"neither: keeps rank 0", 0, 0, 3, 2, 0, "D"},
      {"neither: keeps an earlier rank", 0, 0, 0, 0, 0.65f, "B"},
      {"neither: a negative rank reads A", 0, 0, 0, 0, -0.1f, "A"},
  };
  for (const RankCase& c : cases) {
    engine::GameObject* go = rt.CreateObject(c.what);
    auto* level = go->AddComponent<LevelManager>();
    // Set after the component is added, because the manager takes its own totals when it is
    // created and these must replace them.
    level->totalCoins = c.totalCoins;
    level->totalEnemies = c.totalEnemies;
    level->coins = c.coins;
    level->killedEnemies = c.kills;
    level->rank = c.previousRank;
    EXPECT_EQ(level->GetRank(), c.letter) << c.what << " (rank " << level->rank << ")";
  }
}

// The lower bounds 0.8, 0.6 and 0.4 are inclusive. D covers only 0 up to 0.4; a rank below zero
// reads A.
TEST(LevelRankLetter, BoundariesBelongToTheHigherLetter) {
  const std::pair<float, const char*> cases[] = {{1.f, "A"},  {0.8f, "A"},   {0.79f, "B"}, {0.6f, "B"}, {0.59f, "C"},
                                                 {0.4f, "C"}, {0.39f, "D"}, {0.f, "D"},   {-0.01f, "A"}};
  for (auto [rank, letter] : cases) EXPECT_EQ(LevelManager::RankLetter(rank), letter) << rank;
}

// The first capital gets no space before it, digits get none either, and an empty name stays
// empty.
TEST(LevelNameText, SpacesInnerCapitalsAndReadsLevelAsNivel) {
  const std::pair<const char*, const char*> cases[] = {
      {"Level05", "Nivel05"}, {"Level63", "Nivel63"}, {"MainScreen", "Main Screen"}, {"", ""}};
  for (auto [name, text] : cases) EXPECT_EQ(LevelManager::LevelNameText(name), text) << name;
}

using LevelCounters = LevelsWorld;

TEST_F(LevelCounters, TotalsAreTakenWhenTheManagerIsCreatedAndTheGameManagerFeedsItsCounters) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(rt.Instantiate("Coins/Coin", {static_cast<float>(i), 5, 0}), nullptr);
  // Enemies are counted by their EnemyController, so a bare object with that component will do.
  for (int i = 0; i < 2; ++i) rt.CreateObject("Enemy")->AddComponent<game::EnemyController>();
  engine::GameObject* sleeping = rt.Instantiate("Coins/Coin", {9, 5, 0});
  // Four coins exist but one is inactive, which is why the total below is 3.
  sleeping->SetActive(false);

  // Makes sure that the call to instance() is what creates the manager, after the coins and
  // enemies are in place.
  ASSERT_EQ(rt.FindObjectOfType<LevelManager>(), nullptr);
  LevelManager* level = LevelManager::instance();
  ASSERT_NE(level, nullptr) << "made from its template";
  EXPECT_EQ(level->gameObject()->scene(), rt.activeScene()) << "it belongs to the level, not to every scene";
  EXPECT_EQ(level->totalCoins, 3) << "only coins in play count";
  EXPECT_EQ(level->totalEnemies, 2);
  EXPECT_EQ(LevelManager::instance(), level);

  rt.Instantiate("Coins/Coin", {0, 7, 0});
  // Gives the manager a frame in which a recount would show.
  rt.StepFixed();
  EXPECT_EQ(level->totalCoins, 3) << "a coin that appears later does not count";

  gm->GiveCoin();
  gm->GiveCoin();
  gm->GiveScore(7);
  gm->EnemyKilled();
  EXPECT_EQ(level->coins, 2);
  EXPECT_EQ(level->score, 7);
  EXPECT_EQ(level->killedEnemies, 1);
  game::ILevelResults* results = game::ServiceLink<game::ILevelResults>::Get();
  ASSERT_EQ(results, level) << "the win page reads this level";
  // (0.667 + 0.5) / 2 is about 0.583, just under the 0.6 that a B needs.
  EXPECT_EQ(results->GetRank(), "C") << "(2/3 coins + 1/2 enemies) / 2";
}

TEST_F(LevelCounters, EachLevelStartsWithFreshCountersAndItsNavigationOn) {
  InstallScene("LevelsDoorTo", "Level03");
  Visit("Level03");
  // Held as a Ref because the second visit destroys this manager; a plain pointer could not be
  // tested afterwards.
  engine::Ref<LevelManager> first(LevelManager::instance());
  ASSERT_TRUE(first);
  gm->GiveCoin();
  EXPECT_EQ(first->coins, 1);
  ASSERT_TRUE(first->navMeshSurface2d) << "the surface baked for the map";
  EXPECT_TRUE(first->navMeshSurface2d->isActiveAndEnabled());

  // Loads the same level again, so the counters must start afresh even without a change of level.
  Visit("Level03");
  EXPECT_FALSE(first) << "gone with its scene";
  ASSERT_NE(LevelManager::instance(), nullptr);
  EXPECT_EQ(LevelManager::instance()->coins, 0);
  EXPECT_EQ(rt.FindObjectsOfType<LevelManager>().size(), 1u) << "the map's own, none made besides";
}

TEST_F(LevelCounters, ShowsTheLevelNameOnTheHud) {
  InstallScene("LevelsDoorTo", "Level05");
  Visit("Level05");
  // One call updates both the static name, which outlives the HUD object, and the label on screen.
  LevelManager::instance()->ShowLevelName();
  EXPECT_EQ(game::HUD::levelNameStatic, "Nivel05");
  EXPECT_EQ(hud->levelText->text, "Nivel05");
}

}  // namespace
}  // namespace levels_test
