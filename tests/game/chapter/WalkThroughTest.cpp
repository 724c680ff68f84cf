// Plays chapter levels in the game executable with recorded input (tests/fixtures/chapter/,
// written by tools/mapdraft/walkthrough.py) from the arrival door to the exit door, and
// checks that the door takes the hero on to the next level, where he arrives at its return
// door; or, for a locked door reached without its key, that it keeps him in.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChapterMaps.h"
#include "ChapterWorld.h"
#include "support/GameRun.h"

namespace chapter_test {
namespace {

namespace fs = std::filesystem;

// Runs the game headless and returns its state dumps, one per `every` frames and the last.
std::vector<nlohmann::json> Play(const std::string& scene, const std::string& input, int frames, int every,
                                 const std::string& dataDir) {
  return test_support::RunGameDumps("--scene " + scene + " --frames " + std::to_string(frames) + " --input " + input +
                                        " --dump-state --dump-every " + std::to_string(every),
                                    dataDir);
}

struct Walk {
  const char* label;
  const char* scene;
  const char* input;  // in tests/fixtures/chapter/
  int frames;
  const char* endsIn;  // the scene the hero is in at the end
};

// Level01 from door to door; Level02 over its chasm with a dash; Level03 straight to its
// locked exit door, which stays shut without the key. (The walks to Level03's guarded key
// and to Level05's princess need a fight, which a recorded walk cannot put up.)
const Walk kWalks[] = {
    {"Level01DoorToDoor", "Level01", "Level01_walkthrough.txt", 1500, "Level02"},
    {"Level02DashOverTheChasm", "Level02", "Level02_dash_walkthrough.txt", 2200, "Level03"},
    {"Level03LockedDoorWithoutKey", "Level03", "Level03_no_key_walkthrough.txt", 1600, "Level03"},
};

struct WalkThrough : ::testing::TestWithParam<Walk> {};

TEST_P(WalkThrough, TheExitDoorTakesTheHeroOnOnlyWhenItShould) {
  const Walk& walk = GetParam();
  const fs::path game = fs::path(GAME_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game)) << "build the game executable (target game_exe) first: " << game;
  const std::string input = std::string(GAME_TEST_FIXTURES) + "/chapter/" + walk.input;
  ASSERT_TRUE(fs::exists(input));

  std::string error;
  auto level = LoadLevel(walk.scene, &error);
  ASSERT_NE(level, nullptr) << error;
  engine::Vec2 start = level->Position(*level->Of("Characters/Hero").at(0));
  const engine::tiled::MapObject* goal = nullptr;
  for (auto* d : level->Of("Doors/Door"))
    if (!level->IsReturnDoor(*d)) goal = d;
  ASSERT_NE(goal, nullptr);

  TempFolder data;
  std::vector<nlohmann::json> dumps = Play(walk.scene, input, walk.frames, 30, data.path());
  ASSERT_FALSE(dumps.empty()) << "no state dump; see " << data.path() << "/stderr.txt";

  // The hero sets out from the return door and walks the level on his own feet.
  const nlohmann::json& first = dumps.front();
  EXPECT_EQ(first["scene"], walk.scene);
  EXPECT_NEAR(first["hero"]["position"][0].get<float>(), start.x, 0.1);
  EXPECT_NEAR(first["hero"]["position"][1].get<float>(), start.y, 0.1);
  size_t left = dumps.size();
  float nearestToGoal = 1e9f;
  const engine::Vec2 target = level->Position(*goal);
  for (size_t i = 0; i < dumps.size(); ++i) {
    if (dumps[i]["scene"] != walk.scene) {
      left = i;
      break;
    }
    engine::Vec2 at{dumps[i]["hero"]["position"][0].get<float>(), dumps[i]["hero"]["position"][1].get<float>()};
    nearestToGoal = std::min(nearestToGoal, (at - target).Length());
    EXPECT_FALSE(dumps[i]["hero"]["died"].get<bool>()) << "frame " << dumps[i]["frame"];
  }
  EXPECT_LT(nearestToGoal, 1.5f) << "the hero reached the exit door";

  const nlohmann::json& last = dumps.back();
  EXPECT_EQ(last["scene"], walk.endsIn);
  EXPECT_EQ(last["gameState"], "InGame");
  EXPECT_EQ(last["hero"]["health"], 4) << "the walk is clean: no fall, no hit";
  if (std::string(walk.endsIn) == walk.scene) {
    EXPECT_EQ(left, dumps.size()) << "the door let the hero out";
    return;
  }
  // The door leads to the next level, and the hero arrives at its return door.
  ASSERT_LT(left, dumps.size()) << "the exit door never took the hero out of " << walk.scene;
  auto next = LoadLevel(walk.endsIn, &error);
  ASSERT_NE(next, nullptr) << error;
  auto arrivals = next->Of("Doors/ReturnDoor");
  ASSERT_EQ(arrivals.size(), 1u);
  engine::Vec2 arrived{last["hero"]["position"][0].get<float>(), last["hero"]["position"][1].get<float>()};
  EXPECT_LT((arrived - next->Position(*arrivals[0])).Length(), 2.f);
}

TEST(WalkThroughRoute, Level01CoinsTakenOnTheWayCount) {
  TempFolder data;
  std::vector<nlohmann::json> dumps =
      Play("Level01", std::string(GAME_TEST_FIXTURES) + "/chapter/Level01_walkthrough.txt", 950, 950, data.path());
  ASSERT_FALSE(dumps.empty());
  EXPECT_EQ(dumps.back()["scene"], "Level01");
  EXPECT_GT(dumps.back()["coins"].get<int>(), 0) << "coins lie where the hero walks";
}

// Coins picked up in Level01 are on the HUD when Level02 opens, and again when the game is
// continued from the title in a new process on the same save; so is the sword on the road.
TEST(WalkThroughRoute, Level01CoinsStayOnTheHudThroughTheDoorAndContinue) {
  TempFolder data;
  std::vector<nlohmann::json> walked =
      Play("Level01", std::string(GAME_TEST_FIXTURES) + "/chapter/Level01_walkthrough.txt", 1500, 1500, data.path());
  ASSERT_FALSE(walked.empty());
  const nlohmann::json& inLevel02 = walked.back();
  ASSERT_EQ(inLevel02["scene"], "Level02");
  const int coins = inLevel02["coins"].get<int>();
  ASSERT_GT(coins, 0);
  char shown[16];
  std::snprintf(shown, sizeof shown, "x%04d", coins);
  EXPECT_EQ(inLevel02["ui"]["hud"]["coins"], shown);
  EXPECT_EQ(inLevel02["hero"]["gold"], coins);
  EXPECT_EQ(inLevel02["ui"]["hud"]["swords"], "x01") << "the sword on Level01's road counts";

  std::vector<nlohmann::json> continued =
      Play("MainScreen", std::string(GAME_TEST_FIXTURES) + "/chapter/Title_continue.txt", 600, 600, data.path());
  ASSERT_FALSE(continued.empty());
  EXPECT_EQ(continued.back()["scene"], "Level02");
  EXPECT_EQ(continued.back()["ui"]["hud"]["coins"], shown);
  EXPECT_EQ(continued.back()["hero"]["gold"], coins);
}

std::string WalkName(const ::testing::TestParamInfo<Walk>& w) { return w.param.label; }

INSTANTIATE_TEST_SUITE_P(Chapter, WalkThrough, ::testing::ValuesIn(kWalks), WalkName);

}  // namespace
}  // namespace chapter_test
