// The economy's templates build with the game's content, and a Tiled map places them with
// property overrides as a level author writes them.
#include "EconomyFixture.h"
#include "BuildPaths.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestController.h"
#include "game/economy/Coin.h"
#include "game/economy/PropContainerController.h"

namespace economy_test {
namespace {

using Templates = EconomyTest;

TEST_F(Templates, EveryEconomyTemplateBuildsWithoutAComplaint) {
  for (const char* path : {"Coins/Coin", "Coins/LaunchedCoin", "Chests/CoinChest", "Chests/Chest", "Props/Barrel",
                           "Props/Pot", "Rewards/RewardSpawner", "Rewards/Gold", "Apple/Apple"}) {
    SCOPED_TRACE(path);
    // A new capture for each path ties the logged lines to that template. If the build fails, the
    // last line becomes the failure message.
    LogCapture log;
    GameObject* go = rt.Instantiate(path, {50, 50, 0});
    ASSERT_NE(go, nullptr) << (log.lines().empty() ? "" : log.lines().back());
    // The search is for the lower-case word anywhere in the line.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    rt.Destroy(go);
  }
  // Destroyed objects go at a step, so this one clears away all that the loop created.
  rt.StepFixed();
}

TEST_F(Templates, AMapPlacesCoinsChestsAndPropsWithTheirOverrides) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(std::string(GAME_TEST_FIXTURES) + "/economy/EconomyYard.tmj", &error)) << error;
  // One step runs before the objects are counted and read, so the checks see the map as it is in
  // play.
  rt.StepFixed();
  EXPECT_EQ(rt.FindObjectsOfType<Coin>().size(), 4u);
  EXPECT_EQ(rt.FindObjectsOfType<Chest>().size(), 1u);
  EXPECT_EQ(rt.FindObjectsOfType<ChestController>().size(), 1u);
  std::vector<int> healths;
  for (auto* p : rt.FindObjectsOfType<PropContainerController>()) {
    EXPECT_EQ(p->gameObject()->tag, "Breakable");
    EXPECT_EQ(p->gameObject()->layer(), Layers::NameToLayer("Prop"));
    healths.push_back(p->health);
  }
  // Sorting makes the check independent of the order in which the props are found. Two keep the
  // template's health of 2, and the override accounts for the 1.
  std::sort(healths.begin(), healths.end());
  EXPECT_EQ(healths, (std::vector<int>{1, 2, 2})) << "Barrel2 sets PropContainerController.health to 1";
}

}  // namespace
}  // namespace economy_test
