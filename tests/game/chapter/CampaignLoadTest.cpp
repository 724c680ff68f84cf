// Every level drawn so far loads in the game executable, headless, and runs its first three
// seconds without an error line; its dump shows the hero, the level manager and, but in a
// boss arena, the enemies.
#include <gtest/gtest.h>

#include <fstream>

#include "ChapterMaps.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace chapter_test {
namespace {

struct CampaignLoads : ::testing::TestWithParam<std::string> {};

TEST_P(CampaignLoads, RunsHeadlessWithoutAnError) {
  const std::string& name = GetParam();
  std::string error;
  std::unique_ptr<LevelMap> level = LoadLevel(name, &error);
  ASSERT_NE(level, nullptr) << name << ": " << error;
  const bool bossArena = !level->Under("Bosses/").empty();

  test_support::TempFolder data("campaign-load");
  auto dumps = test_support::RunGameDumps("--scene " + name + " --frames 180 --dump-state", data.path());
  std::ifstream log(data / "stderr.txt");
  for (std::string line; std::getline(log, line);)
    if (line.rfind("error: ", 0) == 0) ADD_FAILURE() << name << ": " << line;
  ASSERT_FALSE(dumps.empty()) << name << ": no state dump";
  const nlohmann::json& d = dumps.back();
  EXPECT_EQ(d.value("scene", ""), name);
  ASSERT_TRUE(d.contains("hero") && d["hero"].is_object()) << name << ": no hero in the dump";
  EXPECT_FALSE(d["hero"].value("died", true)) << name << ": the hero died while standing at the door";
  EXPECT_TRUE(d.contains("level") && d["level"].is_object()) << name << ": no level manager in the dump";
  if (!bossArena) {
    EXPECT_FALSE(d.value("enemies", nlohmann::json::array()).empty()) << name << ": no enemies";
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignLoads, ::testing::ValuesIn(CampaignLevels()), LevelParamName);

}  // namespace
}  // namespace chapter_test
