// A house drawn by mapdraft in Level01: its upper rows are a roof over the ground behind it, so
// the hero walks there, and the roof turns half see-through while he does; its lower rows stay
// wall, so from the front he is stopped before the roof could cover him.
#include <gtest/gtest.h>

#include "engine/render/TileLayerRenderer.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

struct HouseRoofTest : ::testing::Test, test_support::GameTestWorld {
  HouseRoofTest() : GameTestWorld({.seed = 3, .gameManager = false}) {}
  ~HouseRoofTest() override { PlayerController::SetCurrentPortalLookup(nullptr); }

  TileLayerRenderer* Roof(const std::string& name) {
    for (TileLayerRenderer* r : rt.FindObjectsOfType<TileLayerRenderer>())
      if (r->gameObject()->name == name) return r;
    return nullptr;
  }
  void Walk(const char* axis, float value, float seconds) {
    input->SetAxis(axis, value);
    Seconds(seconds);
    input->SetAxis(axis, 0);
    Frames(2);
  }
};

TEST_F(HouseRoofTest, TheHeroWalksBehindAHouseSeeingThroughItsRoofAndIsStoppedByItsWallInFront) {
  std::string error;
  ASSERT_TRUE(rt.LoadScene(test_support::ContentDir() + "/scenes/Level01.tmj", &error)) << error;
  MakeStandInHud();
  MakeGameManager();
  PlayerController* hero = PlayerController::instance();
  TileLayerRenderer* roof = Roof("Roof1");
  ASSERT_TRUE(hero && roof);
  EXPECT_EQ(roof->sortingLayerName, "Foreground") << "drawn over the characters";
  Frames(2);
  EXPECT_FLOAT_EQ(roof->color.a, 1);

  // The first house fills columns 15 to 20 and rows 2 to 5 (y 16 to 20); its rows 2 and 3 are
  // roof. The hero comes in from the nook at its west end.
  hero->transform().SetPosition({14.5f, 18.5f, 0});
  Frames(2);
  Walk("Horizontal", 1, 0.9f);
  EXPECT_GT(hero->transform().position().x, 17.5f) << "nothing blocks the ground behind the roof";
  EXPECT_FLOAT_EQ(roof->color.a, 0.5f) << "the hero behind the house sees through its roof";
  EXPECT_FLOAT_EQ(Roof("Roof2")->color.a, 1) << "the other house's roof keeps its own state";

  Walk("Horizontal", -1, 1.2f);
  EXPECT_LT(hero->transform().position().x, 15) << "back out west";
  EXPECT_FLOAT_EQ(roof->color.a, 1) << "the hero left";
  hero->transform().SetPosition({17.5f, 14.5f, 0});
  Walk("Vertical", 1, 1);
  EXPECT_LT(hero->transform().position().y, 16.2f) << "the house's front wall stops him";
  EXPECT_FLOAT_EQ(roof->color.a, 1) << "in front of the house the roof stays as it is";
}

}  // namespace
