// Plays Level01 in the game executable from its arrival door to its exit door with a
// recorded input (tests/fixtures/chapter/, written by tools/mapdraft/walkthrough.py) and
// checks that the door takes the hero on to Level02, where he arrives at its return door.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChapterMaps.h"
#include "ChapterWorld.h"

namespace chapter_test {
namespace {

namespace fs = std::filesystem;

// Runs the game headless and returns its state dumps, one per `every` frames and the last.
std::vector<nlohmann::json> Play(const std::string& scene, const std::string& input, int frames, int every,
                                 const std::string& dataDir) {
  std::string cmd = std::string(GAME_BUILD_DIR) + "/game --headless --seed 1 --scene " + scene +
                    " --frames " + std::to_string(frames) + " --input " + input + " --data-dir " + dataDir +
                    " --dump-state --dump-every " + std::to_string(every) + " 2>" + dataDir + "/stderr.txt";
  std::vector<nlohmann::json> dumps;
  FILE* out = ::popen(cmd.c_str(), "r");
  if (!out) return dumps;
  std::string line;
  char buffer[65536];
  while (std::fgets(buffer, sizeof buffer, out)) {
    line += buffer;
    if (line.empty() || line.back() != '\n') continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) dumps.push_back(std::move(j));
    line.clear();
  }
  EXPECT_EQ(::pclose(out), 0) << cmd;
  return dumps;
}

TEST(WalkThrough, Level01FromItsReturnDoorThroughItsExitToLevel02) {
  const fs::path game = fs::path(GAME_BUILD_DIR) / "game";
  ASSERT_TRUE(fs::exists(game)) << "build the game executable (target game_exe) first: " << game;
  const std::string input = std::string(GAME_TEST_FIXTURES) + "/chapter/Level01_walkthrough.txt";
  ASSERT_TRUE(fs::exists(input));

  std::string error;
  auto level01 = LoadLevel("Level01", &error);
  ASSERT_NE(level01, nullptr) << error;
  auto level02 = LoadLevel("Level02", &error);
  ASSERT_NE(level02, nullptr) << error;
  engine::Vec2 start = level01->Position(*level01->Of("Characters/Hero").at(0));
  const engine::tiled::MapObject* exit = nullptr;
  for (auto* d : level01->Of("Doors/Door"))
    if (!level01->IsReturnDoor(*d)) exit = d;
  ASSERT_NE(exit, nullptr);
  auto arrivals = level02->Of("Doors/ReturnDoor");
  ASSERT_EQ(arrivals.size(), 1u);

  TempFolder data;
  std::vector<nlohmann::json> dumps = Play("Level01", input, 1500, 30, data.path());
  ASSERT_FALSE(dumps.empty()) << "no state dump; see " << data.path() << "/stderr.txt";

  // The hero sets out from the return door and walks the level on his own feet.
  const nlohmann::json& first = dumps.front();
  EXPECT_EQ(first["scene"], "Level01");
  EXPECT_NEAR(first["hero"]["position"][0].get<float>(), start.x, 0.1);
  EXPECT_NEAR(first["hero"]["position"][1].get<float>(), start.y, 0.1);
  size_t left = dumps.size();
  float nearestToExit = 1e9f;
  const engine::Vec2 door = level01->Position(*exit);
  for (size_t i = 0; i < dumps.size(); ++i) {
    if (dumps[i]["scene"] != "Level01") {
      left = i;
      break;
    }
    engine::Vec2 at{dumps[i]["hero"]["position"][0].get<float>(), dumps[i]["hero"]["position"][1].get<float>()};
    nearestToExit = std::min(nearestToExit, (at - door).Length());
    EXPECT_FALSE(dumps[i]["hero"]["died"].get<bool>()) << "frame " << dumps[i]["frame"];
  }
  EXPECT_LT(nearestToExit, 1.5f) << "the hero reached the exit door";
  ASSERT_LT(left, dumps.size()) << "the exit door never took the hero out of Level01";
  EXPECT_GT(dumps[left - 1]["coins"].get<int>(), 0) << "coins on the road were picked up on the way";

  // The door leads to the next level, and the hero arrives at its return door, in play.
  const nlohmann::json& last = dumps.back();
  EXPECT_EQ(last["scene"], "Level02");
  EXPECT_EQ(last["gameState"], "InGame");
  engine::Vec2 arrived{last["hero"]["position"][0].get<float>(), last["hero"]["position"][1].get<float>()};
  EXPECT_LT((arrived - level02->Position(*arrivals[0])).Length(), 2.f);
}

}  // namespace
}  // namespace chapter_test
