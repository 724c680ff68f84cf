// The run's rank counts what the maps place: the same coins and enemies that each level's
// manager counts when the level is built, summed over Level01 .. the winning level.
#include <gtest/gtest.h>

#include "../chapter/ChapterWorld.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/RunTotals.h"

namespace levels_test {
namespace {

struct RunTotals : chapter_test::ChapterWorld {};

TEST_F(RunTotals, ThePlacedTotalsAreWhatTheLevelManagersCount) {
  game::PlacedTotals counted;
  for (const char* name : {"Level01", "Level02", "Level03"}) {
    std::string error;
    ASSERT_TRUE(rt.LoadScene(name, &error)) << error;
    game::GameManager::instance();
    rt.StepFixed();
    game::LevelManager* manager = rt.FindObjectOfType<game::LevelManager>();
    ASSERT_NE(manager, nullptr) << name;
    counted.coins += manager->totalCoins;
    counted.enemies += manager->totalEnemies;
  }
  const game::PlacedTotals placed = game::PlacedInLevels(3);
  EXPECT_EQ(placed.coins, counted.coins);
  EXPECT_EQ(placed.enemies, counted.enemies);
  EXPECT_GT(placed.enemies, 0);
  const game::PlacedTotals more = game::PlacedInLevels(4);
  EXPECT_GT(more.coins, placed.coins) << "Level04's coins join";
}

TEST(RunRank, WeighsTheRunsTakingsAgainstEverythingPlaced) {
  const game::PlacedTotals placed{.coins = 100, .enemies = 40};
  struct Case {
    int coins, kills;
    const char* rank;
  } cases[] = {{100, 40, "A"}, {100, 0, "C"}, {70, 30, "B"}, {20, 10, "D"}, {0, 0, "D"}};
  for (const Case& c : cases)
    EXPECT_EQ(game::RunRank(c.coins, c.kills, placed), c.rank) << c.coins << " coins, " << c.kills << " kills";
  EXPECT_EQ(game::RunRank(5, 0, {.coins = 0, .enemies = 0}), "D") << "nothing placed: the rank of nothing";
}

}  // namespace
}  // namespace levels_test
