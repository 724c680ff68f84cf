// The game executable plays a recorded run: from the title page to Level01's merchant, the
// dragon store opened, the cheapest dragon bought, chosen and the store closed, then on along
// the road through the exit door. In Level02 the companion flies beside the hero and the coins
// are down by its price; a new run continued from that save finds both again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace stores_test {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> Play(const std::string& input, int frames, const std::string& dataDir) {
  return test_support::RunGameDumps("--scene MainScreen --set debug.godMode=true --frames " + std::to_string(frames) +
                                        " --input " + input + " --dump-state --dump-every 100",
                                    dataDir);
}

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
  return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>());
}

void ExpectCompanionBesideHeroWith80Gold(const nlohmann::json& last) {
  ASSERT_TRUE(last.contains("hero"));
  EXPECT_EQ(last["hero"]["gold"], 80) << "100 saved coins less the cheapest dragon's 20";
  ASSERT_TRUE(last.contains("companion")) << last.dump();
  EXPECT_EQ(last["companion"]["dragonId"], "Blaster");
  EXPECT_LT(Distance(last["companion"]["position"], last["hero"]["position"]), 2.0);
}

TEST(MerchantReplay, ABoughtDragonFollowsTheHeroIntoTheNextLevelAndIntoTheNextRun) {
  const fs::path game = fs::path(GAME_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game)) << "build the game executable first: " << game;
  test_support::TempFolder data("merchant");
  fs::copy(std::string(GAME_TEST_FIXTURES) + "/economy/HundredCoins", data.path(), fs::copy_options::recursive);

  const auto run = Play(std::string(GAME_TEST_FIXTURES) + "/economy/BuyDragon.replay.txt", 1800, data.path());
  ASSERT_FALSE(run.empty());
  bool storeOpened = false;
  for (const auto& d : run) storeOpened = storeOpened || (d["scene"] == "Level01" && d.value("gameState", "") == "InStore");
  EXPECT_TRUE(storeOpened);
  EXPECT_EQ(run.back()["scene"], "Level02");
  ExpectCompanionBesideHeroWith80Gold(run.back());

  const fs::path start = fs::path(data.path()) / "continue.txt";
  std::FILE* f = std::fopen(start.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("60 Submit 1\n61 Submit 0\n", f);
  std::fclose(f);
  const auto again = Play(start.string(), 500, data.path());
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.back()["scene"], "Level02") << "continued where the save left off";
  ExpectCompanionBesideHeroWith80Gold(again.back());
}

}  // namespace
}  // namespace stores_test
