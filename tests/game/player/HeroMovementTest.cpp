// The hero on its feet: input, walking, facing, the dash, falls into holes and placement.
#include "HeroFixture.h"

#include "engine/core/Transform.h"
#include "game/camera/CameraController.h"
#include "game/persistence/SaveStore.h"
#include "game/player/JoysticksUIController.h"

namespace hero_test {
namespace {

using HeroMovementTest = HeroFixture;

// The hero turns about the y axis: 0 faces right, 180 faces left.
float Facing(PlayerController* hero) { return hero->transform().eulerAngles().y; }

TEST_F(HeroMovementTest, HoldingRightForOneSecondWalksAboutMoveSpeedAndTheFacingFollowsTheLastHorizontalInput) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  input->SetAxis("Horizontal", 1);
  Seconds(1);
  // The margin of 0.15 is about two frames of walking, room for the step in which the input takes
  // effect.
  EXPECT_NEAR(hero->transform().position().x, hero->moveSpeed, 0.15f);
  EXPECT_NEAR(hero->transform().position().y, 0, 1e-3f);
  EXPECT_EQ(Facing(hero), 0);

  struct Step {
    float x, y, facing;
    const char* what;
  };
  // The steps build on each other: the first turns the hero left, and the next three must leave
  // him so. Only a horizontal component can turn him back.
  const Step steps[] = {
      {-0.5f, 0, 180, "left turns the hero"},
      {0, 0, 180, "releasing keeps the facing"},
      {0, 1, 180, "purely up does not turn"},
      {0, -1, 180, "purely down does not turn"},
      {0.3f, 0.3f, 0, "any right component turns back"},
  };
  for (const Step& s : steps) {
    input->SetAxis("Horizontal", s.x);
    input->SetAxis("Vertical", s.y);
    Seconds(0.1f);
    EXPECT_EQ(Facing(hero), s.facing) << s.what;
  }
}

TEST_F(HeroMovementTest, TheTouchJoystickHasADeadZoneUpToAQuarterAndGivesFullSpeedBeyond) {
  Floor({-20, -20}, {20, 20});
  // The platform is set before the hero is spawned, so his start-up already sees a touch device.
  gm->platformId = PlatformId::Android;
  PlayerController* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  struct Case {
    float deflection, speed;
  };
  // Past the dead zone the speed is not scaled: 0.26 gives the full 4, not about 1. The 0.1 comes
  // right after a moving case, so it also shows that the hero is stopped again.
  for (const Case c : {Case{0.25f, 0}, Case{0.26f, 4}, Case{0.1f, 0}, Case{1, 4}}) {
    input->SetAxis("Joystick.x", 0);
    input->SetAxis("Joystick.y", c.deflection);
    rt.StepFixed();
    EXPECT_NEAR(hero->_rigidbody2d->velocity().Length(), c.speed, 1e-4f) << "deflection " << c.deflection;
  }
  EXPECT_NE(JoysticksUIController::instance(), nullptr) << "the touch controls are built from their template";
  EXPECT_TRUE(input->touchEnabled());
}

// The desktop build in a browser on a phone: the on-screen controls steer the hero as on Android,
// the keys win while held, and without a touch screen the touch names do nothing.
TEST_F(HeroMovementTest, OnTheDesktopBuildATouchScreensControlsSteerTooWithTheKeysFirst) {
  Floor({-20, -20}, {20, 20});
  ASSERT_EQ(gm->platformId, PlatformId::PC);
  PlayerController* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  auto velocityX = [&] { return hero->_rigidbody2d->velocity().x; };
  input->SetAxis("Joystick.x", 1);
  rt.StepFixed();
  // The joystick is pushed fully over here and still counts for nothing, because touch is not
  // enabled yet.
  EXPECT_EQ(velocityX(), 0) << "no touch screen: the joystick is not there";

  input->SetTouchEnabled(true);
  struct Case {
    float joystick, keys, velocity;
    const char* what;
  };
  const float speed = hero->moveSpeed;
  // In the last case joystick and keys pull in opposite directions. Adding them would give 0, so a
  // full speed to the left shows that the keys replace the joystick.
  const Case cases[] = {
      {1, 0, speed, "the joystick alone"},
      {0.2f, 0, 0, "inside the dead zone"},
      {1, -1, -speed, "the keys win over the joystick"},
  };
  for (const Case& c : cases) {
    input->SetAxis("Joystick.x", c.joystick);
    input->SetAxis("Horizontal", c.keys);
    rt.StepFixed();
    EXPECT_NEAR(velocityX(), c.velocity, 1e-4f) << c.what;
  }
  input->SetAxis("Joystick.x", 0);
  input->SetAxis("Horizontal", 0);
  // An upward input gives the dash a direction. The button is pressed under its on-screen name,
  // where the other tests use Fire2.
  input->SetAxis("Vertical", 1);
  Press("Dash");
  EXPECT_TRUE(hero->playerIsRolling) << "the on-screen Dash button";
}

// The x input of 0.05 is below a tenth and is raised to 0.25. The direction (0.25, 1) has length
// 1.031, which gives the 0.2425 and 0.9701 checked below.
TEST_F(HeroMovementTest, DashDirectionBoostsAComponentUnderATenthFivefold) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  input->SetAxis("Horizontal", 0.05f);
  input->SetAxis("Vertical", 1);
  Press("Fire2");
  ASSERT_TRUE(hero->playerIsRolling);
  const Vec2 v = hero->_rigidbody2d->velocity();
  EXPECT_NEAR(v.Length(), hero->dashSpeedAttack / hero->_rigidbody2d->mass, 1e-3f) << "the impulse over the mass";
  EXPECT_NEAR(v.x / v.Length(), 0.2425f, 1e-3f);
  EXPECT_NEAR(v.y / v.Length(), 0.9701f, 1e-3f);
  EXPECT_EQ(hero->gameObject()->layer(), 0) << "the dashing hero is on the default layer";
  // The dash lasts 0.3 s, so by now the hero must be back on his own layer.
  Seconds(0.35f);
  EXPECT_EQ(hero->gameObject()->layer(), Layers::NameToLayer("Player"));
}

// The hero's template sets how far the impulse carries: a dash must read as a burst, clearly
// beyond what walking covers in the same 0.3 s.
TEST_F(HeroMovementTest, ADashFromRestCarriesTwiceAsFarAsWalkingInItsTime) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  input->SetAxis("Horizontal", 1);
  const float walkStart = hero->transform().position().x;
  // Walking at 4 units per second for 0.3 s covers the 1.2 expected below.
  Seconds(hero->dashDuration);
  const float walked = hero->transform().position().x - walkStart;
  EXPECT_NEAR(walked, 1.2f, 0.1f);

  // Without this pause the dash would start with walking speed left over and seem to carry further
  // than it does from rest.
  input->SetAxis("Horizontal", 0);
  Seconds(0.5f);
  const float dashStart = hero->transform().position().x;
  input->SetAxis("Horizontal", 1);
  Press("Fire2");
  ASSERT_TRUE(hero->playerIsRolling);
  Seconds(hero->dashDuration - rt.time.fixedDeltaTime);
  const float dashed = hero->transform().position().x - dashStart;
  // Twice the walked 1.2 would be 2.4, so 2.5 asks for slightly more than double.
  EXPECT_GE(dashed, 2.5f) << "walking covers " << walked;
}

// No direction has ever been given, so there is none to fall back on and the push is zero. The
// states still run their course: the dash is over by 0.6 s and a new one is allowed by 0.9 s.
TEST_F(HeroMovementTest, ADashWithoutAnyInputEverPushesNowhereButKeepsItsTiming) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  Press("Fire2");
  EXPECT_TRUE(hero->playerIsRolling);
  EXPECT_TRUE(hero->isDoingADash);
  EXPECT_EQ(hero->_rigidbody2d->velocity(), Vec2{});
  Seconds(0.6f);
  EXPECT_FALSE(hero->isDoingADash);
  EXPECT_FALSE(hero->canUseDash);
  Seconds(0.3f);
  EXPECT_TRUE(hero->canUseDash);
}

// A dash takes 0.3 s and its cool-down another 0.55 s, so the next is possible from 0.85 s. The
// refused press at 0.5 s must not restart the cool-down, or it would run until 1.05 s and the
// press at 0.9 s would fail.
TEST_F(HeroMovementTest, ASecondDashHalfASecondLaterIsIgnoredAndOneAtNineTenthsStarts) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  input->SetAxis("Horizontal", 1);
  rt.StepFixed();
  const double start = rt.time.time;
  Press("Fire2");
  ASSERT_TRUE(hero->playerIsRolling);
  Until(start + 0.5);
  Press("Fire2");
  EXPECT_FALSE(hero->playerIsRolling) << "0.5 s: the first dash has ended and its cool-down runs";
  EXPECT_FALSE(hero->canUseDash);
  Until(start + 0.9);
  Press("Fire2");
  EXPECT_TRUE(hero->playerIsRolling) << "0.9 s: past 0.3 + 0.55 s";
}

// playerIsRolling ends with the movement at 0.3 s, while isDoingADash stays set for about 0.2 s
// more and holds falls back.
TEST_F(HeroMovementTest, NoFallStartsInTheFifthOfASecondAfterADashMovesButRightAfter) {
  GameObject* floor = Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  const double start = rt.time.time;
  Press("Fire2");
  Until(start + 0.35);
  ASSERT_TRUE(hero->isDoingADash);
  ASSERT_FALSE(hero->playerIsRolling);
  // The ground vanishes between the two ends, so at 0.48 s only the remaining dash flag keeps the
  // hero up.
  floor->SetActive(false);
  Until(start + 0.48);
  EXPECT_FALSE(hero->isFalling);
  while (hero->isDoingADash) rt.StepFixed();
  // The flag may clear after the fall check of the same step, so the fall is given one more.
  rt.StepFixed();
  EXPECT_TRUE(hero->isFalling) << "the first frame after the dash lets go";
}

// Follows a fall from the rim to the return. The hero takes on gravity, loses his shadow and moves
// to another sorting layer; each of these must be undone when he is put back.
TEST_F(HeroMovementTest, AFallLastsASecondAndPutsTheHeroBackAtTheLastSafeSpotWithOneHeartLessAndNoPush) {
  Floor({-3, -3}, {1, 3});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  EXPECT_EQ(hero->health, 4);
  input->SetAxis("Horizontal", 1);
  while (!hero->isFalling && rt.time.time < 3) rt.StepFixed();
  // The loop above gives up at 3 s of world time, so a fall that never starts fails here and does
  // not hang the test.
  ASSERT_TRUE(hero->isFalling);
  input->SetAxis("Horizontal", 0);
  // Read during the fall, because this is the spot he must return to.
  const Vec2 safe = hero->lastGroundPosition;
  EXPECT_GT(safe.x, 0.5f);
  // The floor ends at x = 1. The right probe still touches it while x + 0.3 - 0.05 is at most 1,
  // which gives 0.75.
  EXPECT_LE(safe.x, 0.75f + 1e-3f) << "both pre-fall probes (0.3 to each side, radius 0.05) were on the floor";
  const double fallStart = rt.time.time;
  auto* shadow = hero->shadowObj.Get();
  EXPECT_FALSE(shadow->activeSelf());
  EXPECT_EQ(hero->_rigidbody2d->gravityScale, 1);

  Until(fallStart + 0.25);
  EXPECT_EQ(hero->spriteHolder->sortingLayerName, "CharactersFalling");
  EXPECT_LT(hero->transform().position().y, -0.1f) << "it drops under gravity";
  // 0.95 and 1.05 s enclose the end of the fall, which lasts one second.
  Until(fallStart + 0.95);
  EXPECT_TRUE(hero->isFalling);
  Until(fallStart + 1.05);
  EXPECT_FALSE(hero->isFalling);
  EXPECT_EQ(hero->health, 3);
  EXPECT_EQ(ActiveHearts(), 3);
  EXPECT_NEAR(hero->transform().position().x, safe.x, 1e-4f);
  EXPECT_NEAR(hero->transform().position().y, safe.y, 1e-4f);
  EXPECT_EQ(hero->spriteHolder->sortingLayerName, "Characters");
  EXPECT_TRUE(shadow->activeSelf());
  EXPECT_EQ(hero->_rigidbody2d->gravityScale, 0);
  rt.StepFixed();
  EXPECT_LT(hero->_rigidbody2d->velocity().Length(), 1e-3f) << "the fall's hit has no knock-back";
  EXPECT_TRUE(hero->playerIsRecovering);
  // The push is suppressed for the fall's own hit only; shortly afterwards the flag must be back
  // on.
  Seconds(0.15f);
  EXPECT_TRUE(hero->canApplyForceOnDamage) << "the next hit pushes again";
}

// The right key stays down for the whole fall, so only the fall itself can stop the walk. Drop,
// shrinking and fading are measured along the way.
TEST_F(HeroMovementTest, AHeroWhoRunsIntoAHoleDropsThereAndShrinksAndFadesInsteadOfGlidingToTheFarBank) {
  Floor({-3, -3}, {1, 3});
  Floor({2.5f, -3}, {6, 3});  // the far bank, a tile and a half across the hole
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  const Vec3 scale = hero->spriteHolder->transform().localScale();
  input->SetAxis("Horizontal", 1);
  while (!hero->isFalling && rt.time.time < 3) rt.StepFixed();
  ASSERT_TRUE(hero->isFalling);
  const float rim = hero->transform().position().x;
  const double fallStart = rt.time.time;
  // The middle values start at 1, the unfaded and full size, so the checks below fail if the loop
  // never takes a sample.
  float furthest = rim, alphaMid = 1, scaleMid = 1;
  // The limit of two seconds ends the loop even if the fall does not.
  while (hero->isFalling && rt.time.time < fallStart + 2) {
    rt.StepFixed();
    furthest = std::max(furthest, hero->transform().position().x);
    // Overwritten at each step up to half a second, so what remains is the state halfway through
    // the fall.
    if (rt.time.time <= fallStart + 0.5) {
      alphaMid = hero->spriteHolder->color.a;
      scaleMid = hero->spriteHolder->transform().localScale().x / scale.x;
    }
  }
  // 0.05 is less than one frame of walking, so not even a single further step to the right is
  // allowed.
  EXPECT_LT(furthest - rim, 0.05f) << "the walk stopped at the rim, though the right key was still held";
  EXPECT_LT(furthest, 2.5f) << "never over the far bank";
  EXPECT_NEAR(rt.time.time - fallStart, 1.0, 0.03) << "the fall keeps its second";
  EXPECT_LT(alphaMid, 0.6f);
  EXPECT_LT(scaleMid, 0.75f);
  EXPECT_EQ(hero->health, 3);
  EXPECT_EQ(hero->spriteHolder->transform().localScale().x, scale.x) << "back to full size at the safe spot";
  EXPECT_EQ(hero->spriteHolder->color.a, 1);
}

// The hero walks along y = 0 past an enemy standing 1.5 above his path by the rim, and falls
// in. Awake, it keeps the safe spot out of its reach; asleep, the spot is the rim's.
TEST_F(HeroMovementTest, TheSpotAHeroComesBackToAfterAFallIsOutOfAnAwakeEnemysReach) {
  // Both passes are the same but for the tag, which alone makes the enemy count as awake or
  // asleep.
  struct Case {
    const char* tag;
    bool keptAway;
  };
  for (const Case& c : {Case{"Enemy", true}, Case{"InactiveEnemy", false}}) {
    SCOPED_TRACE(c.tag);
    GameObject* floor = Floor({-9, -3}, {1, 3});
    GameObject* enemy = rt.CreateObject("Enemy");
    enemy->tag = c.tag;
    enemy->SetLayer(Layers::NameToLayer("Enemy"));
    enemy->transform().SetPosition({0, 1.5f, 0});
    enemy->AddComponent<CircleCollider2D>()->radius = 0.4f;
    // From -7 to the rim is 8 units, about 2 s of walking. World time runs on through both passes,
    // and the second reaches the rim at roughly 5 s, inside the loop's limit of 10.
    PlayerController* hero = SpawnHero({-7, 0});
    rt.StepFixed();
    input->SetAxis("Horizontal", 1);
    while (!hero->isFalling && rt.time.time < 10) rt.StepFixed();
    input->SetAxis("Horizontal", 0);
    ASSERT_TRUE(hero->isFalling);
    const double fallStart = rt.time.time;
    Until(fallStart + 1.05);
    ASSERT_FALSE(hero->isFalling);
    const Vec2 back = hero->transform().position().xy();
    // Measured from the enemy's centre, so the enemy's own radius of 0.4 has to be allowed for in
    // the upper bound.
    const float reach = (back - Vec2{0, 1.5f}).Length();
    if (c.keptAway) {
      EXPECT_GE(reach, hero->safeSpotEnemyClearance);
      // The reach ends at the enemy's collider (radius 0.4); a frame's walk is 0.07.
      EXPECT_LT(reach, hero->safeSpotEnemyClearance + 0.4f + 0.1f) << "the last spot out of reach, not an older one";
    } else {
      EXPECT_GT(back.x, 0.5f) << "a sleeping enemy reaches nobody: back at the rim";
    }
    rt.Destroy(hero->gameObject());
    rt.Destroy(enemy);
    rt.Destroy(floor);
    // Destroy takes effect with the step, so the old hero is gone before the next pass spawns
    // another.
    rt.StepFixed();
  }
}

// A hit late in a dash stops the dash's own sequence; the hero must still fall and dash again.
TEST_F(HeroMovementTest, AHitThatCutsADashStillClearsTheFallBlockAndGivesTheDashBack) {
  struct Case {
    double hitAt;
    const char* phase;
  };
  // At 0.35 s the movement is over but falls are still blocked; at 0.6 s only the cool-down is
  // left. In the second case 0.52 s has already passed, so its first check sees what the dash
  // itself cleared.
  for (const Case c : {Case{0.35, "settling"}, Case{0.6, "cooling down"}}) {
    SCOPED_TRACE(c.phase);
    GameObject* floor = Floor({-20, -20}, {20, 20});
    PlayerController* hero = SpawnHero();
    rt.StepFixed();
    const double start = rt.time.time;
    Press("Fire2");
    Until(start + c.hitAt);
    hero->TakeDamage(1);
    EXPECT_TRUE(hero->takingDamage);
    Until(start + 0.52);
    EXPECT_FALSE(hero->isDoingADash) << "cleared when the dash would have cleared it";
    // Just past 0.3 + 0.55 = 0.85 s, when an undisturbed dash would have become available again.
    Until(start + 0.87);
    EXPECT_TRUE(hero->canUseDash);
    rt.DestroyImmediate(hero->gameObject());
    rt.DestroyImmediate(floor);
  }
}

// Moving, turning and saving happen inside the call, so they are checked before any step is run.
// Only the release of the input waits.
TEST_F(HeroMovementTest, PlacementFacesByTheRotationSavesInOrderAndLetsInputInAfterATenth) {
  GameObject* camObject = rt.CreateObject("MainCamera");
  camObject->tag = "MainCamera";
  auto* cam = camObject->AddComponent<CameraController>();
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  // Gold, experience and score get different values, so a record written under the wrong name
  // would show.
  hero->SetGold(12);
  hero->xpPoints = 7;
  gm->totalScore = 55;
  // Clears positionated, as the assertion confirms; otherwise the wait for it below would prove
  // nothing.
  hero->OnLoadSceneStart();
  ASSERT_FALSE(hero->positionated);

  LogCapture log;
  RoutineHandle placing = hero->StartUpdatePosition(3, 2, 180);
  EXPECT_TRUE(log.Contains("UpdatePosition (3.00, 2.00)"));
  EXPECT_EQ(hero->transform().position(), Vec3(3, 2, 0));
  EXPECT_EQ(cam->transform().position(), Vec3(3, 2, 0)) << "the camera moves at once, at depth 0";
  EXPECT_EQ(Facing(hero), 180);
  EXPECT_EQ(SaveSystem::LoadCoins(), 12);
  EXPECT_EQ(SaveSystem::LoadHeroXpPoints(), 7);
  EXPECT_EQ(SaveSystem::LoadPlayerPosition(), Vec3(3, 2, 0));
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level01);
  EXPECT_EQ(SaveSystem::LoadScore(), 55);

  // A hit stops the dash's sequence, but the placement has to run on, or the hero would never be
  // let in.
  hero->TakeDamage(1);
  EXPECT_TRUE(placing.IsRunning()) << "a hit does not cut the placement";
  // 0.05 s and then 0.15 s lie on either side of the tenth of a second.
  Seconds(0.05f);
  EXPECT_FALSE(hero->positionated);
  Seconds(0.1f);
  EXPECT_TRUE(hero->positionated);
  EXPECT_EQ(Facing(hero), 180) << "still facing left without input";
}

// The order of the writes is coins, experience, position, scene, score. Blocking the scene shows
// where the chain breaks: the earlier records are kept and the score is never reached.
TEST_F(HeroMovementTest, APlacementWriteThatFailsLeavesTheLaterOnesUndone) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  hero->SetGold(9);
  gm->totalScore = 30;
  {
    persistence::SaveStore store(data.path());
    const std::string scenePath = store.RecordPath(persistence::SaveSlot::Slot0,
                                                   persistence::SaveStore::VariableRecordId(1));
    // A folder with something in it stands where the scene's file belongs, so the file can neither
    // be created nor moved into place.
    std::filesystem::create_directories(scenePath + "/blocked");
  }
  LogCapture log;
  hero->StartUpdatePosition(1, 1, 0);
  EXPECT_TRUE(log.Contains("the hero's placement was not saved"));
  EXPECT_EQ(SaveSystem::LoadCoins(), 9) << "coins first";
  EXPECT_EQ(SaveSystem::LoadPlayerPosition(), Vec3(1, 1, 0)) << "then experience and position";
  EXPECT_EQ(SaveSystem::LoadScore(), 0) << "the score comes after the scene";
  // A failed save must not lock the hero out: input is let in after the usual wait.
  Seconds(0.15f);
  EXPECT_TRUE(hero->positionated);
}

TEST_F(HeroMovementTest, WhileLoadingTheHeroWalksIntoTheCurrentDoorAndOtherwiseKeepsItsVelocity) {
  Floor({-20, -20}, {20, 20});
  PlayerController* hero = SpawnHero();
  rt.StepFixed();
  gm->gameState = GameState::Loading;
  // Drag would slow the hero during the step and hide whether his velocity was left alone.
  hero->_rigidbody2d->SetLinearDrag(0);
  hero->_rigidbody2d->SetVelocity({0.5f, 0});
  rt.StepFixed();
  EXPECT_NEAR(hero->_rigidbody2d->velocity().x, 0.5f, 1e-4f) << "no current door";

  GameObject* door = rt.CreateObject("Door");
  door->transform().SetPosition({2, 1, 0});
  // The lookup is shared by all heroes and holds a pointer to this door, so the fixture's
  // destructor clears it before another test can call it.
  PlayerController::SetCurrentPortalLookup([door] { return door; });
  rt.StepFixed();
  // The speed is three times the distance left, about (6, 3) from near the origin, so the hero
  // slows as he nears the door.
  const Vec2 expected = (Vec2{2, 1} - hero->transform().position().xy()) * 3.f;
  EXPECT_NEAR(hero->_rigidbody2d->velocity().x, expected.x, 1e-4f);
  EXPECT_NEAR(hero->_rigidbody2d->velocity().y, expected.y, 1e-4f);
  EXPECT_EQ(hero->animatorController->currentAnimation, AnimationId::Run);
}

}  // namespace
}  // namespace hero_test
