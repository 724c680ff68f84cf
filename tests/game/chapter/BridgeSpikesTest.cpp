// Level02's middle bridge as the player meets it: two spike plates whose beat runs against the
// way east. Walking east over them at any moment of their beat ends on a raised plate; a dash
// as the near plate drops gets over, with both coins.
#include <gtest/gtest.h>

#include <string>

#include "ChapterWorld.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"

namespace chapter_test {
namespace {

struct Crossing {
  const char* label;
  double start;  // seconds after the level was loaded
  bool dash;
  bool survives;
};

// Both plates are down together in [4.6, 5.0): the near one drops at 4.6, the far one rises at
// 5.0. A walk needs the far plate down well after the near one has dropped, which never comes.
const Crossing kCrossings[] = {
    {"WalkAsTheFarPlateDrops", 4.0, false, false},
    {"WalkBeforeTheNearPlateDrops", 4.35, false, false},
    {"WalkAsTheNearPlateDrops", 4.6, false, false},
    {"DashBeforeTheNearPlateDrops", 4.4, true, false},
    {"DashAsTheNearPlateDrops", 4.6, true, true},
};

struct BridgeSpikes : ChapterWorld, ::testing::WithParamInterface<Crossing> {};

TEST_P(BridgeSpikes, OnlyADashTimedToTheBeatCrossesTheBridge) {
  const Crossing& c = GetParam();
  std::string error;
  const double loaded = rt.time.time;
  ASSERT_TRUE(rt.LoadScene("Level02", &error)) << error;
  auto until = [&](double t) {
    while (rt.time.time < loaded + t) rt.Step(rt.time.fixedDeltaTime);
  };
  until(3.5);
  game::PlayerController* hero = game::PlayerController::instance();
  ASSERT_NE(hero, nullptr);
  game::GameManager* gm = game::GameManager::instance();
  ASSERT_NE(gm, nullptr);
  // West of the near plate, on the bridge's row (the map's row 12 from the top of 24).
  hero->transform().SetPosition({16.5f, 11.5f, 0});
  const int coins = gm->totalCoins;
  until(c.start - (c.dash ? 0.05 : 0));
  input->SetAxis("Horizontal", 1);
  if (c.dash) {
    until(c.start);
    input->SetButton("Fire2", true);
    rt.Step(rt.time.fixedDeltaTime);
    input->SetButton("Fire2", false);
  }
  until(c.start + 1.5);
  EXPECT_EQ(!hero->died, c.survives);
  if (c.survives) {
    EXPECT_GT(hero->transform().position().x, 19.2f) << "over the bridge";
    EXPECT_EQ(gm->totalCoins, coins + 2) << "both coins on the plates";
  }
}

INSTANTIATE_TEST_SUITE_P(Level02, BridgeSpikes, ::testing::ValuesIn(kCrossings),
                         [](const ::testing::TestParamInfo<Crossing>& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace chapter_test
