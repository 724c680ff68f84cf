// The view cone (in, out, on its far edge, behind, above, through a wall, around with a full
// circle, the hero on the eye), its range bands as they are added and removed, and the vision
// probe's range test.
#include <cmath>

#include "game/ai/enemies/EnemyFieldVision.h"
#include "tests/game/ai/walking/GroundFixture.h"

namespace ground_test {
namespace {

using VisionProbe = AIEnemies::EnemyFieldVision::EnemyFieldVisionController;
using AIEnemies::EnemyFieldVision::EnemyVisionObject;

struct Vision : GroundFixture {
  GameObject* owner = nullptr;
  EnemyFieldVisionController* Cone(float range, float angle, float facing) {
    owner = rt.CreateObject("Watcher");
    owner->transform().SetEulerAngles({0, facing, 0});
    GameObject* eye = rt.CreateObject("Eye", &owner->transform());
    auto* cone = eye->AddComponent<EnemyFieldVisionController>();
    cone->active = true;
    cone->frontVisionRange = range;
    cone->fieldAngle = angle;
    cone->targetLayerMask.value = Layers::GetMask({"Player", "Wall"});
    return cone;
  }
  Vec2 Polar(float r, float degrees) {
    const float a = degrees / 57.29578f;
    return {r * std::cos(a), r * std::sin(a)};
  }
};

TEST_F(Vision, TheConeSeesTheHeroOnlyInFrontWithinItsAngleAndRange) {
  struct Case {
    const char* what;
    Vec2 hero;
    float facing;
    float angle;
    bool wall;  // a wall across the line at x = 1
    bool seen;
  };
  const Case cases[] = {
      {"ahead, in range", {3, 0}, 0, 10, false, true},
      {"ahead, out of range", {6, 0}, 0, 10, false, false},
      {"just inside the angle", Polar(3, 29), 0, 30, false, true},
      {"just outside the angle", Polar(3, 31), 0, 30, false, false},
      {"behind", {-3, 0}, 0, 10, false, false},
      {"ahead when facing left", {-3, 0.2f}, 180, 10, false, true},
      // Straight up (90 degrees) counts as the left-hand side.
      {"straight above, 90 degree field", {0, 3}, 180, 90, false, false},
      {"straight above, 91 degree field", {0, 3}, 180, 91, false, true},
      {"straight above, facing right", {0, 3}, 0, 91, false, false},
      {"past a wall within range", {8, 0}, 0, 10, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MakeWorld(k.hero);
    if (k.wall) Wall({1, -1}, {1.5f, 1});
    EnemyFieldVisionController* cone = Cone(5, k.angle, k.facing);
    Frames(2);
    EXPECT_EQ(cone->playerIsInEnemyVision, k.seen);
    EXPECT_EQ(cone->playerSpottedFirstTime, k.seen);
    EXPECT_EQ(cone->directionToPlayer, k.hero);
    DestroyObjects();
  }
}

TEST_F(Vision, AFullCircleSeesAnyColliderInRangeWhateverTheFacingAndTheEyeNeedsNoDirection) {
  MakeWorld({-2, 1});
  EnemyFieldVisionController* cone = Cone(3, 360, 0);
  Frames(2);
  EXPECT_TRUE(cone->playerIsInEnemyVision);
  MoveHero({-4, 0});
  Frames(2);
  EXPECT_FALSE(cone->objectSpotted);

  // The hero on the very spot of a narrow cone: seen, with finite outputs.
  cone->fieldAngle = 10;
  MoveHero({0, 0});
  Frames(2);
  EXPECT_TRUE(cone->playerIsInEnemyVision);
  EXPECT_TRUE(std::isfinite(cone->dot));
}

TEST_F(Vision, TheDebugOverlayGetsTheConeAndTheBandEnds) {
  MakeWorld({3, 0});
  GameObject* bands = rt.CreateObject("Bands");
  auto* collection = bands->AddComponent<EnemyFieldVisionTriggerCollection>();
  collection->AddFieldVisionTrigger()->triggerRange = 2;
  EnemyFieldVisionController* cone = Cone(5, 20, 0);
  cone->triggerCollection = collection;
  auto count = [&] {
    int lines = 0, rings = 0;
    // The cone in light blue or red, the band ends as small rings; colliders and queries aside.
    for (const DebugPrimitive& p : physics->DebugPrimitives()) {
      const bool coneColour = p.color == Color{0.3f, 0.8f, 1, 1} || p.color == Color{1, 0.2f, 0.2f, 1};
      if (p.kind == DebugPrimitive::Kind::Line && coneColour) ++lines;
      if (p.kind == DebugPrimitive::Kind::Circle && p.radius == 0.12f) ++rings;
    }
    return std::pair{lines, rings};
  };
  Frames(1);
  EXPECT_EQ(count(), (std::pair{0, 0})) << "nothing drawn while the overlay is off";
  physics->debugDraw = true;
  Frames(1);
  // Two edges and an eight-segment arc, and one ring at the end of the band.
  EXPECT_EQ(count(), (std::pair{10, 1}));
}

TEST_F(Vision, BandsFollowEachOtherAlongTheLineAndComeAndGoWithTheirCollection) {
  MakeWorld({4, 0});
  GameObject* bands = rt.CreateObject("Bands");
  auto* collection = bands->AddComponent<EnemyFieldVisionTriggerCollection>();
  EnemyFieldVisionTrigger* near = collection->AddFieldVisionTrigger();
  near->triggerRange = 2;
  EnemyFieldVisionTrigger* mid = collection->AddFieldVisionTrigger();
  mid->triggerRange = 3;
  EXPECT_TRUE(log.Contains("ADDDED 2"));
  EnemyFieldVisionController* cone = Cone(6, 20, 0);
  cone->triggerCollection = collection;
  Frames(2);
  // The hero at 4 lies in the second band, [2, 5]; the first band's ray stops short of him.
  ASSERT_EQ(cone->touching.size(), 2u);
  EXPECT_FALSE(cone->touching[0]);
  EXPECT_TRUE(cone->touching[1]);

  // A band added to this controller resizes and clears its flags on the next step.
  EnemyFieldVisionTrigger* far = collection->AddFieldVisionTrigger();
  cone->visionTriggers.emplace_back(far);
  cone->touching[1] = true;
  cone->playerIsInEnemyVision = false;
  MoveHero({-4, 0});  // behind: nothing touches
  Frames(1);
  EXPECT_EQ(cone->touching, (std::vector<bool>{false, false, false}));

  // Removing a band from its collection takes it out of every controller using it.
  EnemyFieldVisionController* other = Cone(6, 20, 0);
  other->triggerCollection = collection;
  Frames(1);
  ASSERT_EQ(other->visionTriggers.size(), 3u);
  collection->RemoveTrigger(mid);
  MoveHero({4, 0});
  Frames(1);
  for (EnemyFieldVisionController* c : {cone, other}) {
    ASSERT_EQ(c->visionTriggers.size(), 2u);
    EXPECT_EQ(c->touching.size(), 2u);
    EXPECT_EQ(c->visionTriggers[1].Get(), far);
  }
  EXPECT_EQ(collection->GetTriggers().size(), 2u);
}

TEST_F(Vision, TheProbeMeasuresWhatItTouchesAlongTheChosenAxis) {
  struct Case {
    const char* what;
    bool onlyX, onlyY;
    float range;
    bool inVision;
  };
  // The hero 3 across and 1 up from the probe: distance 3.16.
  const Case cases[] = {{"distance within", false, false, 4, true}, {"distance beyond", false, false, 3, false},
                        {"vertical gap", true, false, 1.5f, true}, {"horizontal gap", false, true, 2.5f, false},
                        {"both flags", true, true, 100, false}};
  MakeWorld({3, 1});
  GameObject* go = rt.CreateObject("Probe");
  auto* probe = go->AddComponent<VisionProbe>();
  probe->SetVisionType(AIEnemies::EnemyFieldVision::VisionType::Circle);
  probe->targetLayerMask.value = Layers::GetMask({"Player"});
  probe->distance = 5;
  Frames(1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EnemyVisionObject v;
    v.onlyX = k.onlyX;
    v.onlyY = k.onlyY;
    v.visionRange = k.range;
    EXPECT_EQ(probe->InVision(&v), k.inVision);
  }
  EXPECT_FALSE(probe->InVision(nullptr));
  EXPECT_TRUE(log.Contains("ERROR VISION NULL:"));
  EXPECT_EQ(probe->GetVisionType(), AIEnemies::EnemyFieldVision::VisionType::Circle);
}

}  // namespace
}  // namespace ground_test
