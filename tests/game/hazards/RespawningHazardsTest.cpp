// The marsh's standing hazards, built from their templates over a bank of real floor with a
// real camera: a burning pool flings a fire rock south that sets the first ground it reaches
// on fire and is flung again after it crumbles; a scorch mark flares up again after its fire
// goes out; a rune keeps opening summoning circles; a book shelf lets go book after book.
// Each works only while it is in view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;

struct RespawningHazardsTest : ::testing::Test, test_support::GameTestWorld {
  RespawningHazardsTest() : GameTestWorld({.seed = 3, .standInHud = true}) {
    camera = rt.CreateObject("MainCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->orthographicSize = 5;
    LookAt(0);
    Floor({-6, -5}, {6, 1});  // the bank; the water north of it is no floor
  }
  ~RespawningHazardsTest() override { DestroyObjects(); }

  void LookAt(float x) { camera->transform().SetPosition({x, 0, -10}); }
  // Steps `seconds` and returns where each object named `name` was first seen, in order.
  std::map<std::string, std::vector<Vec2>> Watch(float seconds, std::initializer_list<const char*> names) {
    std::map<std::string, std::vector<Vec2>> firstSeen;
    for (long i = std::lround(seconds / rt.time.fixedDeltaTime); i > 0; --i) {
      Frames(1);
      for (const char* name : names)
        for (GameObject* go : Named(name))
          if (_seen.insert(go->id()).second) firstSeen[name].push_back(go->transform().position().xy());
    }
    return firstSeen;
  }

  RenderSystem render{rt};  // visibility only: nothing is drawn
  GameObject* camera = nullptr;

 private:
  std::set<uint64_t> _seen;  // ids, since a freed object's address is reused
};

TEST_F(RespawningHazardsTest, ABurningPoolSetsTheBankOnFireAgainAndAgainWhileInView) {
  rt.Instantiate("Hazards/FirePool", {0, 3, 0});
  auto seen = Watch(3, {"FlungFireRock", "Fire"});
  ASSERT_EQ(seen["FlungFireRock"].size(), 1u) << "a rock 1.2 s after the pool comes into view";
  ASSERT_EQ(seen["Fire"].size(), 1u);
  EXPECT_NEAR(seen["Fire"][0].x, 0, 1e-3);
  EXPECT_NEAR(seen["Fire"][0].y, 1.25f, 0.1f) << "where the rock's edge first touched the bank";
  std::vector<GameObject*> rocks = Named("FlungFireRock");
  ASSERT_EQ(rocks.size(), 1u);
  EXPECT_NEAR(rocks[0]->transform().position().y, 3, 1e-3) << "back over the pool after its throw";

  seen = Watch(5, {"FlungFireRock", "Fire"});
  EXPECT_EQ(seen["FlungFireRock"].size(), 1u) << "the next 1.2 s after the first crumbles (3 s)";
  EXPECT_EQ(seen["Fire"].size(), 1u) << "and it lights the bank again";

  LookAt(200);
  EXPECT_TRUE(Watch(8, {"FlungFireRock"}).empty()) << "out of view the pool rests";
  LookAt(0);
  EXPECT_EQ(Watch(2, {"FlungFireRock"})["FlungFireRock"].size(), 1u) << "and wakes when it is seen again";
}

TEST_F(RespawningHazardsTest, AScorchMarkFlaresAgainAndARuneKeepsOpeningCircles) {
  rt.Instantiate("Hazards/FireVent", {-3, -1, 0});
  rt.Instantiate("Spells/SummonRune", {3, -1, 0});
  auto seen = Watch(14, {"Fire", "SummonCircle"});
  EXPECT_EQ(seen["Fire"].size(), 3u) << "a fire at 1.5 s burns 3 s, and the next flares 1.5 s after it";
  for (Vec2 at : seen["Fire"]) EXPECT_NEAR(at.x, -3, 1e-3);
  EXPECT_EQ(seen["SummonCircle"].size(), 5u) << "every 2.8 s: 0.6 s of warning, 0.8 s of fire, 1.4 s of rest";
  for (Vec2 at : seen["SummonCircle"]) EXPECT_NEAR(at.x, 3, 1e-3);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

TEST_F(RespawningHazardsTest, ABookShelfKeepsSlidingBooksWhileInView) {
  rt.Instantiate("Hazards/BookShelf", {-2, 0, 0});
  auto seen = Watch(3.5f, {"SlidingBook"});
  ASSERT_EQ(seen["SlidingBook"].size(), 1u) << "a book 1.2 s after the shelf comes into view";
  std::vector<GameObject*> books = Named("Book");
  ASSERT_EQ(books.size(), 1u);
  EXPECT_NEAR(books[0]->transform().position().x, 0, 0.1f) << "two units out along the shelf";

  seen = Watch(14.5f, {"SlidingBook"});
  EXPECT_EQ(seen["SlidingBook"].size(), 2u) << "each 1.2 s after the one before is gone (6.5 s)";
  for (Vec2 at : seen["SlidingBook"]) EXPECT_NEAR(at.x, -2, 1e-3);
  EXPECT_LE(Named("SlidingBook").size(), 1u) << "one book at a time";

  LookAt(200);
  EXPECT_TRUE(Watch(10, {"SlidingBook"}).empty()) << "out of view the shelf rests";
  LookAt(0);
  EXPECT_EQ(Watch(2, {"SlidingBook"})["SlidingBook"].size(), 1u) << "and slides again when it is seen";
}

}  // namespace
