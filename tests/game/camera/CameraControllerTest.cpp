// The camera: limits with look-ahead, narrow areas, shakes and their timers, placement,
// freezing, and the limit records.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/camera/CameraController.h"
#include "game/combat/CombatServices.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

// The constructor makes only the hero. Each test makes its own camera, since look-ahead and
// freezing have to be set before the camera wakes.
struct CameraTest : ::testing::Test, test_support::GameTestWorld {
  PlayerController* hero = nullptr;
  CameraController* cam = nullptr;
  Camera* camera = nullptr;

  CameraTest() : GameTestWorld({.contentRoot = "", .physics = false, .input = false}) {
    // The camera derives the width of its view from the screen, so the size has to be set first.
    Screen::Set(800, 600);
    GameObject* heroObject = rt.CreateObject("Hero");
    heroObject->tag = "Player";
    hero = heroObject->AddComponent<PlayerController>();
    hero->positionated = false;  // no input or falls: the tests move it by hand
  }

  // Orthographic size 5 on an 800 x 600 screen: a view 10 high and 13.33 wide.
  void MakeCamera(Vec2 at = {}, Vec2 separation = {}) {
    GameObject* go = rt.CreateObject("MainCamera");
    go->tag = "MainCamera";
    go->transform().SetPosition({at.x, at.y, -10});
    // Asleep while it is set up, so that the controller wakes with the orthographic size and the
    // separation in place.
    go->SetActive(false);
    camera = go->AddComponent<Camera>();
    camera->orthographicSize = 5;
    cam = go->AddComponent<CameraController>();
    cam->separation = separation;
    go->SetActive(true);
    Seconds(0.15f);  // measured after its first tenth
  }
  // Makes a new record at each call. The camera tells limits apart by record, so a test that asks
  // about them later must keep the pointer.
  static std::shared_ptr<BoundaryData> Area(float x0, float x1, float y0, float y1) {
    auto d = std::make_shared<BoundaryData>();
    d->boundaryX = {x0, x1};
    d->boundaryY = {y0, y1};
    return d;
  }
  // Facing is a turn about the y axis, 180 degrees for left, and the look-ahead takes its side
  // from it.
  void Face(bool left) { hero->transform().SetEulerAngles({0, left ? 180.f : 0.f, 0}); }
};

TEST_F(CameraTest, MeasuresTheViewAndKeepsItInsideTheAreaWithTheLookAhead) {
  MakeCamera({}, {1, 0.5f});
  ASSERT_TRUE(cam->cameraSize);
  EXPECT_NEAR(cam->cameraSize->GetSIzeY(), 10, 1e-3f);
  EXPECT_NEAR(cam->cameraSize->GetSIzeX(), 10 * 800.f / 600.f, 1e-3f);
  // The measured view is centred on zero, so its upper bound is also half its width, as used
  // below.
  EXPECT_NEAR(cam->cameraSize->boundaryX.min, -cam->cameraSize->boundaryX.max, 1e-3f);

  cam->SetBoundaries(Area(-20, 20, -10, 10));
  // About 6.67, which lets the camera's centre go no further right than 20 - 6.67 = 13.33. For a
  // hero at 19 the look-ahead alone would aim at 20.
  const float halfW = cam->cameraSize->boundaryX.max;
  struct Case {
    float heroX;
    bool left;
    float expectedX;
    const char* what;
  };
  const Case cases[] = {
      {0, false, 1, "look-ahead to the right"},
      {0, true, -1, "and to the left"},
      {19, false, 20 - halfW, "held at the right limit"},
      {-19, true, -20 + halfW, "held at the left limit"},
  };
  for (const Case& c : cases) {
    hero->transform().SetPosition({c.heroX, 0, 0});
    Face(c.left);
    rt.StepFixed();
    // The target is checked instead of the camera's position, because the camera eases towards it
    // over many frames.
    EXPECT_NEAR(cam->targetPosition.x, c.expectedX, 1e-3f) << c.what;
    EXPECT_EQ(cam->targetPosition.z, -10);
  }
}

TEST_F(CameraTest, AnAreaNarrowerThanTheViewAimsAtItsLowerLimitPlusTheLookAheadOnlyFacingRight) {
  MakeCamera({}, {1, 0});
  // 4 wide against a view of 13.33: keeping the left edge in view needs a centre above the one
  // that keeps the right edge, so the two limits cross and no position satisfies both.
  cam->SetBoundaries(Area(0, 4, -10, 10));
  hero->transform().SetPosition({2, 0, 0});
  Face(false);
  rt.StepFixed();
  // Facing right the look-ahead of 1 is added to the lower limit; facing left it would go below
  // that limit and is cut off.
  EXPECT_NEAR(cam->targetPosition.x, cam->minLimitClampX + 1, 1e-3f);
  Face(true);
  rt.StepFixed();
  EXPECT_NEAR(cam->targetPosition.x, cam->minLimitClampX, 1e-3f) << "the lower bound holds it";
}

TEST_F(CameraTest, FollowsOnlyWithAcceptedLimitsAndLimitsAreAcceptedOnlyInPlay) {
  MakeCamera();
  hero->transform().SetPosition({3, 0, 0});
  Seconds(0.5f);
  // Compared exactly, since without limits the camera must not move at all.
  EXPECT_EQ(cam->transform().position().x, 0) << "no limits yet";

  auto limits = Area(-20, 20, -10, 10);
  gm->gameState = GameState::Loading;
  cam->SetBoundaries(limits);
  // Refused limits are not kept for later: they have to be offered again once play is on.
  EXPECT_FALSE(cam->boundariesUpdated);
  gm->gameState = GameState::InGame;
  cam->SetBoundaries(limits);
  EXPECT_TRUE(cam->BoundariesUpdated(limits));
  // The comparison is by identity, so an area can tell its own claim from another area's equal
  // one.
  EXPECT_FALSE(cam->BoundariesUpdated(Area(-20, 20, -10, 10))) << "the same values in another record";

  gm->gameState = GameState::Loading;
  cam->SetBoundaries(Area(0, 1, 0, 1));
  // A refused offer leaves the limits already in force untouched.
  EXPECT_TRUE(cam->BoundariesUpdated(limits)) << "dropped while loading";
  Seconds(2);
  EXPECT_NEAR(cam->transform().position().x, 3, 0.05f) << "following goes on while loading";
  gm->gameState = GameState::GameOver;
  hero->transform().SetPosition({-3, 0, 0});
  Seconds(1);
  // The hero has gone to -3, so staying at 3 shows that the camera has stopped following.
  EXPECT_NEAR(cam->transform().position().x, 3, 0.05f) << "paused outside play and loading";
}

TEST_F(CameraTest, ALaterShakeTakesOverAtOnceAndTheFirstTimerToEndStopsAllShaking) {
  MakeCamera();
  cam->SetBoundaries(Area(-20, 20, -10, 10));
  const double t0 = rt.time.time;
  // The heavy shake lasts 0.4 s and would end at t0 + 0.4.
  CombatServices::ShakeHeavy();
  EXPECT_TRUE(cam->cameraIsShaking) << "reached through the combat kit's hook";
  EXPECT_EQ(cam->shakeAmplitude, 7);
  while (rt.time.time < t0 + 0.1) rt.StepFixed();
  cam->ShakeVerticalCameraSmooth();
  // The new shake replaces the old values even though it is weaker; they are neither added nor
  // compared.
  EXPECT_EQ(cam->shakeAmplitude, 0.7f);
  EXPECT_EQ(cam->shakeSpeed, 64);
  while (rt.time.time < t0 + 0.28) rt.StepFixed();
  EXPECT_TRUE(cam->cameraIsShaking);
  while (rt.time.time < t0 + 0.32) rt.StepFixed();
  EXPECT_FALSE(cam->cameraIsShaking) << "ended by the smooth shake's timer at 0.3 s, not at 0.4 s";
  // The offset goes back to zero, so an ended shake leaves the camera undisplaced.
  EXPECT_EQ(cam->shakeVector, Vec3{});
}

TEST_F(CameraTest, TheShakeTableAndRequestFlags) {
  MakeCamera();
  cam->SetBoundaries(Area(-20, 20, -10, 10));
  struct Case {
    // A pointer to the shake method, so that one loop can run all three rows.
    void (CameraController::*op)();
    float amplitude, duration, speed;
  };
  const Case cases[] = {{&CameraController::ShakeVerticalCameraSmooth, 0.7f, 0.2f, 64},
                        {&CameraController::ShakeVerticalCameraMedium, 4, 0.4f, 210},
                        {&CameraController::ShakeVerticalCameraHeavy, 7, 0.4f, 220}};
  for (const Case& c : cases) {
    (cam->*c.op)();
    EXPECT_EQ(cam->shakeAmplitude, c.amplitude);
    EXPECT_EQ(cam->shakeDuration, c.duration);
    EXPECT_EQ(cam->shakeSpeed, c.speed);
    EXPECT_EQ(cam->shakeFactor, Vec2(0, 1));
    // Longer than the longest duration, 0.4 s, so each row starts with no shake running.
    Seconds(0.5f);
  }
  // The second way to ask for a shake: a flag that is set from outside and cleared when it is
  // taken up.
  cam->mediumShake = true;
  rt.StepFixed();
  EXPECT_FALSE(cam->mediumShake) << "consumed by the next follow step";
  EXPECT_TRUE(cam->cameraIsShaking);
  EXPECT_EQ(cam->shakeAmplitude, 4);
  // The offset is looked at one step after the request was taken up, while the shake is still
  // running.
  rt.StepFixed();
  EXPECT_NE(cam->shakeVector.y, 0) << "the shake moves the camera vertically only";
  EXPECT_EQ(cam->shakeVector.x, 0);
}

TEST_F(CameraTest, PlacementPutsTheCameraAtDepthZeroAndFollowingSmoothsItBack) {
  MakeCamera();
  cam->SetBoundaries(Area(-20, 20, -10, 10));
  hero->transform().SetPosition({4, 2, 0});
  // Only x and y are given, at the hero's own place, so depth is the one thing left for following
  // to correct.
  cam->UpdatePosition({4, 2});
  EXPECT_EQ(cam->transform().position(), Vec3(4, 2, 0));
  Seconds(0.3f);
  const float z = cam->transform().position().z;
  // Between -3 and -10 after 0.3 s: the depth is on its way back but is eased, not set at once.
  EXPECT_LT(z, -3);
  EXPECT_GT(z, -10);
  Seconds(2);
  EXPECT_NEAR(cam->transform().position().z, -10, 0.05f);
}

TEST_F(CameraTest, FreezingHoldsTheStartPositionExceptForTwoSecondsAfterNewLimits) {
  GameObject* go = rt.CreateObject("MainCamera");
  go->tag = "MainCamera";
  go->transform().SetPosition({1, 1, -10});
  go->SetActive(false);
  go->AddComponent<Camera>();
  cam = go->AddComponent<CameraController>();
  // Set before the object wakes, which MakeCamera offers no way to do. The start position held
  // later is the 1 given above.
  cam->freezeCameraX = true;
  go->SetActive(true);
  Seconds(0.15f);
  hero->transform().SetPosition({5, 0, 0});
  cam->SetBoundaries(Area(-20, 20, -10, 10));
  rt.StepFixed();
  EXPECT_NEAR(cam->targetPosition.x, 5, 1e-3f) << "unfrozen by the new limits";
  // Just past the two seconds for which new limits lift the freeze.
  Seconds(2.1f);
  EXPECT_TRUE(cam->freezeCameraX);
  EXPECT_EQ(cam->targetPosition.x, 1) << "frozen again at the start x";
}

TEST_F(CameraTest, ScriptedMovesSuspendFollowingUntilStopped) {
  MakeCamera();
  cam->SetBoundaries(Area(-20, 20, -10, 10));
  RoutineHandle move = cam->StartMoveCameraToTargetFree({3, 1});
  EXPECT_TRUE(cam->movingCamera);
  Seconds(8);
  EXPECT_FALSE(move.IsRunning());
  // The move counts as arrived within 0.1 of its goal, so the exact point is not expected.
  EXPECT_LE(Vec2::Distance(cam->transform().position().xy(), {3, 1}), 0.1f);
  // The end of the routine does not give the camera back. Whoever starts a scripted move has to
  // call StopMoveCamera, or following stays suspended.
  EXPECT_TRUE(cam->movingCamera) << "left set on arrival";
  cam->StopMoveCamera();
  Seconds(2);
  // The hero has stayed at x = 0, so the camera comes back from 3.
  EXPECT_NEAR(cam->transform().position().x, 0, 0.05f) << "following the hero again";
}

TEST(BoundaryDataTest, EdgesAreInsideAndOffsetsMoveBothEnds) {
  BoundaryData d;
  d.boundaryX = {-2, 3};
  d.boundaryY = {0, 4};
  EXPECT_FALSE(d.OutOfBoundaries({3, 4}));
  EXPECT_FALSE(d.OutOfBoundaries({-2, 0}));
  EXPECT_TRUE(d.OutOfBoundaries({3.001f, 1}));
  EXPECT_TRUE(d.OutOfBoundaries({0, -0.001f}));
  // Changes the record itself and keeps its size: x goes from -2..3 to -1..4 and y from 0..4 to
  // -1..3.
  d.SetOffset({1, -1});
  EXPECT_EQ(d.boundaryX.min, -1);
  EXPECT_EQ(d.boundaryX.max, 4);
  EXPECT_EQ(d.boundaryY.min, -1);
  EXPECT_EQ(d.boundaryY.max, 3);
}

}  // namespace
