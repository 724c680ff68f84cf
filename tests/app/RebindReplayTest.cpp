// A key bound on the options page drives its action: the rebinding is played through the real
// title and options pages by a replay that presses the key itself, and a second start of the
// game reads it back from the settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/Paths.h"
#include "support/TempFolder.h"

namespace {

// The hero's x after walking right from rest for 40 frames with `key` pressed in the middle.
float WalkAndPress(const test_support::TempFolder& dir, const std::string& key) {
  const std::string input = dir / ("press" + key + ".input");
  std::ofstream(input) << "100 Horizontal 1\n120 key:" << key << " 1\n121 key:" << key << " 0\n140 Horizontal 0\n";
  const auto dumps = test_support::RunGameDumps("--scene Level01 --frames 160 --dump-state --settings " +
                                                    dir / "settings.json" + " --input " + input,
                                                dir.path());
  if (dumps.empty()) return 0;
  return dumps.back().at("hero").at("position").at(0).get<float>();
}

}  // namespace

TEST(Rebinding, AKeyBoundOnTheOptionsPageDashesInAReplayAndAfterARestart) {
  test_support::TempFolder dir("rebind");
  test_support::RunGameDumps("--scene MainScreen --frames 280 --settings " + dir / "settings.json" + " --input " +
                                 test_support::FixturesDir() + "/options/RebindDashToL.input",
                             dir.path());
  std::ifstream in(dir / "settings.json");
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(settings.is_discarded());
  const auto dash = settings["input"]["keys"]["Fire2"];
  ASSERT_TRUE(dash.is_array() && !dash.empty()) << settings.dump();
  EXPECT_EQ(dash[0], "L");
  for (const auto& key : dash) EXPECT_NE(key, "K") << "the key it replaced dashes no more";

  // Walking alone covers about 2.6 units; the dash carries the hero well beyond.
  const float withL = WalkAndPress(dir, "L"), withK = WalkAndPress(dir, "K");
  EXPECT_GT(withL - withK, 1.0f) << "L dashes, K only walks: " << withL << " against " << withK;
  EXPECT_GT(withK, 5.5f + 2.0f) << "the hero walked in both runs";
}
