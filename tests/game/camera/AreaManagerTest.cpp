// Camera areas: which area holds the camera's limits as the hero moves, overlapping areas,
// areas entered while loading, and the boss room with its battle rectangle and music.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/content/MapShape.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/camera/AreaManager.h"
#include "game/camera/BossAreaManager.h"
#include "game/camera/CameraController.h"
#include "game/flow/GameManager.h"
#include "game/flow/ServiceLinks.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

// A layer index, not a mask: the areas are given 1u << 8.
constexpr int kPlayerLayer = 8;

// Plays nothing and only records the calls a boss room makes, so the tests can check their order
// as well as their number.
struct MusicLog : Component, IBossAreaMusic {
  ENGINE_CLASS(MusicLog)
  std::vector<std::string> calls;
  void InBossArea() override { calls.push_back("InBossArea"); }
  void StartBossBattle() override { calls.push_back("StartBossBattle"); }
};

// Limits as min and max per axis. Given to an area they are relative to its position: Rect(-10,
// 10, -5, 5) on an area at (20, 0) covers x from 10 to 30.
BoundaryData Rect(float x0, float x1, float y0, float y1) {
  BoundaryData d;
  d.boundaryX = {x0, x1};
  d.boundaryY = {y0, y1};
  return d;
}

// Physics with the engine's default settings rather than the project's; the hero is on kPlayerLayer.
struct AreaTest : ::testing::Test, test_support::GameTestWorld {
  PlayerController* hero = nullptr;
  CameraController* cam = nullptr;

  AreaTest() : GameTestWorld({.contentRoot = "", .physics = false, .input = false}) {
    physics = std::make_unique<PhysicsSystem>(rt);
    // Set before the camera exists, because the view's width comes from the screen's shape: 10
    // high and 13.33 wide at orthographic size 5.
    Screen::Set(800, 600);

    GameObject* heroObject = rt.CreateObject("Hero");
    heroObject->tag = "Player";
    heroObject->SetLayer(kPlayerLayer);
    // Inactive until it is complete, so that no component wakes before `positionated` is cleared
    // and the collider is there.
    heroObject->SetActive(false);
    auto* body = heroObject->AddComponent<Rigidbody2D>();
    // Kinematic, so gravity and contacts leave the hero exactly where MoveHero puts him.
    body->bodyType = RigidbodyType2D::Kinematic;
    heroObject->AddComponent<CircleCollider2D>()->radius = 0.2f;
    hero = heroObject->AddComponent<PlayerController>();
    hero->positionated = false;  // no input or falls: the tests move it by hand
    heroObject->SetActive(true);

    GameObject* camObject = rt.CreateObject("MainCamera");
    camObject->tag = "MainCamera";
    camObject->transform().SetPosition({0, 0, -10});
    camObject->SetActive(false);
    camObject->AddComponent<Camera>()->orthographicSize = 5;
    cam = camObject->AddComponent<CameraController>();
    camObject->SetActive(true);
    Step(3);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.StepFixed();
  }
  // Only one frame is stepped, so whatever a test expects right after a move has to happen within
  // that frame.
  void MoveHero(float x, float y) {
    hero->transform().SetPosition({x, y, 0});
    Step();
  }
  // `relative` is centred on the area's own position. No frame is stepped here, so the fields are
  // all set before the area's first update.
  AreaManager* MakeArea(const char* name, Vec2 at, BoundaryData relative, bool freeze = false) {
    GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition({at.x, at.y, 0});
    auto* area = go->AddComponent<AreaManager>();
    area->boundaryData = relative;
    area->targetMask.value = 1u << kPlayerLayer;
    area->freezeCamera = freeze;
    return area;
  }
};

TEST_F(AreaTest, TheAreaTheHeroIsInHoldsTheCameraAndReleasesItsClaimWhenHeLeaves) {
  AreaManager* west = MakeArea("West", {-10, 0}, Rect(-10, 10, -5, 5));
  AreaManager* east = MakeArea("East", {20, 0}, Rect(-10, 10, -5, 5));

  // West covers x from -20 to 0 and East from 10 to 30, so -5 lies in West alone.
  MoveHero(-5, 0);
  EXPECT_TRUE(west->isTouching);
  EXPECT_FALSE(east->isTouching);
  ASSERT_TRUE(west->boundariesInCamera);
  // The camera is asked about this very record, not about equal values, so a true answer means
  // that West's claim is the current one.
  EXPECT_TRUE(cam->BoundariesUpdated(west->boundariesInCamera));
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, -20) << "relative limits moved to the area's position";
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.max, 0);
  EXPECT_EQ(cam->targetTransform.Get(), hero->gameObject());

  MoveHero(25, 0);
  // Leaving drops the area's own claim flag, so it can offer its limits again when the hero
  // returns.
  EXPECT_FALSE(west->boundariesUpdated);
  EXPECT_TRUE(east->boundariesUpdated);
  EXPECT_TRUE(cam->BoundariesUpdated(east->boundariesInCamera));
  // East's lower limit in world coordinates: 20 - 10 = 10.
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, 10);
}

TEST_F(AreaTest, OverlappingAreasReclaimTheCameraEveryFrameAndAFixedRoomFollowsItself) {
  AreaManager* a = MakeArea("A", {0, 0}, Rect(-10, 10, -5, 5));
  AreaManager* b = MakeArea("B", {5, 0}, Rect(-10, 10, -5, 5));
  // A covers x from -10 to 10 and B from -5 to 15, so at x = 2 the hero is in both.
  MoveHero(2, 0);
  // Within each frame both re-claim: neither ever keeps the record it was handed.
  for (int i = 0; i < 3; ++i) {
    // A copy, not a reference, so it still names the old record after the step.
    const auto before = cam->boundaryData;
    Step();
    EXPECT_NE(cam->boundaryData, before);
    EXPECT_TRUE(a->boundariesUpdated && b->boundariesUpdated);
  }

  AreaManager* room = MakeArea("Room", {40, 0}, Rect(-3, 3, -3, 3), /*freeze=*/true);
  MoveHero(40, 0);
  EXPECT_EQ(cam->targetTransform.Get(), room->gameObject()) << "a fixed-camera room is its own target";
  // Its limits are then the view widened by 0.24: 10 high on an orthographic size of 5.
  EXPECT_NEAR(room->boundaryData.boundaryY.max - room->boundaryData.boundaryY.min, 10.48f, 1e-3f);
}

TEST_F(AreaTest, AnAreaEnteredWhileLoadingKeepsOfferingUntilPlayResumes) {
  // Set before the area exists, so its first offer already meets a camera that refuses it.
  gm->gameState = GameState::Loading;
  AreaManager* area = MakeArea("Area", {0, 0}, Rect(-10, 10, -5, 5));
  MoveHero(1, 0);
  Step(5);
  // This flag says only that the area has offered its limits, not that the camera took them. The
  // next check shows the difference.
  EXPECT_TRUE(area->boundariesUpdated);
  EXPECT_FALSE(cam->BoundariesUpdated(area->boundariesInCamera)) << "the camera refuses limits outside play";
  gm->gameState = GameState::InGame;
  // One frame is enough because the area, finding its record not in force, offers it again.
  Step();
  EXPECT_TRUE(cam->BoundariesUpdated(area->boundariesInCamera));
}

TEST_F(AreaTest, TheBossRoomSilencesTheMusicAndItsBattleRectangleStartsTheFightOnce) {
  auto* music = rt.CreateObject("LevelManager")->AddComponent<MusicLog>();
  GameObject* go = rt.CreateObject("BossRoom");
  go->transform().SetPosition({30, 0, 0});
  auto* boss = go->AddComponent<BossAreaManager>();
  boss->boundaryData = Rect(-10, 10, -5, 5);
  // Around x = 30 the room covers 20 to 40 and the battle 26 to 34, so a hero at 22 is in the room
  // only.
  boss->boundaryBossData = Rect(-4, 4, -3, 3);
  boss->targetMask.value = 1u << kPlayerLayer;

  MoveHero(22, 0);  // in the room, outside the battle
  EXPECT_EQ(music->calls, std::vector<std::string>{"InBossArea"});
  EXPECT_TRUE(log.Contains("there is not door")) << "a room without a door says so and goes on";
  // The room's own limits are in force until the battle begins: 30 - 10 = 20.
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, 20);

  MoveHero(30, 0);  // into the battle rectangle
  EXPECT_TRUE(boss->inBossBattle);
  EXPECT_EQ(music->calls, (std::vector<std::string>{"InBossArea", "StartBossBattle"}));
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, 26) << "the camera is locked to the battle";
  // The hero stands in both rectangles during these frames, so a battle that could start again
  // would add calls here.
  Step(3);
  EXPECT_EQ(music->calls.size(), 2u) << "the battle starts once";
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, 26) << "the room does not take the battle's limits back";
}

TEST_F(AreaTest, EnteringTheBattleAndTheRoomInOneFrameEndsWithTheRoomLimits) {
  rt.CreateObject("LevelManager")->AddComponent<MusicLog>();
  GameObject* door = rt.CreateObject("Door");
  GameObject* go = rt.CreateObject("BossRoom");
  auto* boss = go->AddComponent<BossAreaManager>();
  // With a door assigned, the message about a missing one must not appear.
  boss->roomDoor = door;
  boss->boundaryData = Rect(-10, 10, -5, 5);
  boss->boundaryBossData = Rect(-4, 4, -3, 3);
  boss->targetMask.value = 1u << kPlayerLayer;
  // The room sits at the origin, so this single frame enters both rectangles at once.
  MoveHero(0, 0);
  EXPECT_TRUE(boss->inBossBattle);
  // The battle has started, but the room's claim came last: the limit is -10, not the battle's -4.
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, -10);
  EXPECT_FALSE(log.Contains("there is not door"));
}

TEST_F(AreaTest, ABossRoomDrawnAsAMapRectangleSilencesAtItsEdgeAndFightsFurtherIn) {
  auto* music = rt.CreateObject("LevelManager")->AddComponent<MusicLog>();
  GameObject* go = rt.CreateObject("BossRoom");
  go->transform().SetPosition({30, 0, 0});
  auto* boss = go->AddComponent<BossAreaManager>();
  boss->roomDoor = rt.CreateObject("Door");
  boss->targetMask.value = 1u << kPlayerLayer;
  MapShape shape;
  shape.size = {20, 12};
  // Both rectangles come from the one shape. The room is 20 by 12 round its centre, x 20 to 40 and
  // y -6 to 6, and the battle lies 2 further in on each side, x 22 to 38 and y -4 to 4.
  boss->OnMapShape(shape);

  MoveHero(21, 0);  // a step inside the room's west edge
  EXPECT_EQ(music->calls, std::vector<std::string>{"InBossArea"}) << "the level music stops, no boss music yet";
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, 20);
  // A hero at 21 was short of the battle's edge at 22; 24 is past it.
  MoveHero(24, 0);  // past the inset
  EXPECT_EQ(music->calls, (std::vector<std::string>{"InBossArea", "StartBossBattle"}));
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryX.min, 22);
  EXPECT_FLOAT_EQ(cam->boundaryData->boundaryY.max, 4);

  // A room too small for the inset fights in the whole of it.
  shape.size = {3, 3};
  boss->OnMapShape(shape);
  // Half the size is 1.5, less than the inset of 2, which would turn the rectangle inside out. The
  // values are still relative to the room, not moved to x = 30.
  EXPECT_FLOAT_EQ(boss->boundaryBossData.boundaryX.min, -1.5f);
  EXPECT_FLOAT_EQ(boss->boundaryBossData.boundaryY.max, 1.5f);
}

}  // namespace
