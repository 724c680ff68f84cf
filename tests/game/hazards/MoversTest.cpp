// The small motion components on a fixed step: rotation, orbit, bobbing, facing a target, the
// throwables' fall and return, the asteroid's re-aim, the sliding book, lightning and its fires,
// and the self-deactivation timer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "game/hazards/Asteroid.h"
#include "game/hazards/AutoDesactivate.h"
#include "game/hazards/BookController.h"
#include "game/hazards/Lightning.h"
#include "game/hazards/Movers.h"
#include "game/hazards/ThrowableObject.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

struct MoversTest : ::testing::Test, test_support::GameTestWorld {
  // Physics and the game manager are off, so what moves here is moved by the components themselves
  // as the tests step time.
  MoversTest() : GameTestWorld({.seed = 11, .contentRoot = "", .physics = false, .gameManager = false}) {}

  // `at` is a world position even with a parent: a child at {7, 5} under a parent at {5, 5} gets
  // the local position {2, 0}.
  GameObject* Object(const char* name, Vec2 at = {}, GameObject* parent = nullptr) {
    GameObject* go = rt.CreateObject(name, parent ? &parent->transform() : nullptr);
    go->transform().SetPosition(at);
    return go;
  }
};

struct PathCase {
  const char* what;
  // Builds the case in the running test's world and returns the object whose transform is
  // measured, which may be a child.
  std::function<GameObject*(MoversTest&)> make;
  float seconds;
  Vec3 expected;  // local position, or Euler angles when `angles`
  bool angles = false;
};

TEST_F(MoversTest, EachMoverFollowsItsPathOnAFixedStep) {
  const float kPi = 3.14159265f;
  const PathCase cases[] = {
      {"rotation: eulers x speed degrees a second",
       [](MoversTest& w) {
         auto* r = w.Object("spinner")->AddComponent<GameObjectRotation>();
         r->eulers = {0, 0, 1};
         r->rotationSpeed = 90;
         return r->gameObject();
       },
       1.f, {0, 0, 90}, true},
      {"a rotation switched off stays put",
       [](MoversTest& w) {
         auto* r = w.Object("still")->AddComponent<GameObjectRotation>();
         r->eulers = {0, 0, 1};
         r->rotationSpeed = 90;
         r->Desactivate();
         return r->gameObject();
       },
       1.f, {0, 0, 0}, true},
      {"orbit: from the angle towards the parent times the speed",
       [](MoversTest& w) {
         // The ball starts at local {2, 0}, so the radius is 2 and the angle towards the parent is
         // pi. The speed multiplies that start angle as well as the time: (pi + 0.5) * 3 is about
         // 10.92 radians, which puts the ball near {-0.14, -1.99}.
         GameObject* centre = w.Object("centre", {5, 5});
         GameObject* ball = w.Object("ball", {7, 5}, centre);
         ball->AddComponent<RotateWithParent>()->rotationSpeed = 3;
         return ball;
       },
       0.5f, {std::cos((kPi + 0.5f) * 3) * 2, std::sin((kPi + 0.5f) * 3) * 2, 0}},
      {"bobbing: cos(time x speed) x amplitude",
       [](MoversTest& w) {
         // Base and bob share a place, so the local position is the wave alone: cos(2) * 0.5,
         // about -0.21. The time counted is the mover's own second, not the 2.5 s the earlier
         // cases have already stepped.
         GameObject* base = w.Object("base", {1, 1});
         auto* wave = w.Object("bob", {1, 1}, base)->AddComponent<WaveMovementGameObject>();
         wave->amplitude = 0.5f;
         wave->speed = 2;
         return wave->gameObject();
       },
       1.f, {0, std::cos(2.f) * 0.5f, 0}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = c.make(*this);
    Seconds(c.seconds);
    const Vec3 got = c.angles ? go->transform().localEulerAngles() : go->transform().localPosition();
    EXPECT_NEAR(got.x, c.expected.x, 0.02f);
    EXPECT_NEAR(got.y, c.expected.y, 0.02f);
    // Angles get 0.02 * 90 = 1.8 degrees of slack, which is 0.02 s of turning at 90 degrees a
    // second.
    EXPECT_NEAR(got.z, c.expected.z, 0.02f * (c.angles ? 90 : 1));
    // Destroying the root takes the parent made for the orbit and bobbing cases along with the
    // measured child.
    rt.DestroyImmediate(go->transform().root()->gameObject());
  }
}

TEST_F(MoversTest, RotateToTargetFacesTheTaggedObjectClampedOnlyWhenBothLimitsAreSet) {
  // A limit of -1 counts as unset. The eye sits at the origin, so a target at {0, 3} is at 90
  // degrees, and limits of 0 and 45 hold the eye at 45.
  struct Case { const char* what; float minR, maxR; Vec2 target; float expected; };
  const Case cases[] = {
      {"no limits", -1, -1, {0, 3}, 90},
      {"one limit is no clamp", -1, 45, {0, 3}, 90},
      {"both limits clamp", 0, 45, {0, 3}, 45},
      {"straight right", -1, -1, {3, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* hero = Object("hero", c.target);
    hero->tag = "Player";
    auto* eye = Object("eye")->AddComponent<RotateToTarget>();
    eye->minRotatation = c.minR;
    eye->maxRotatation = c.maxR;
    Frames(1);
    EXPECT_NEAR(eye->transform().eulerAngles().z, c.expected, 0.01f) << "turned at once";
    // The target is found by its tag, so this hero must be gone before the next case makes
    // another.
    rt.DestroyImmediate(hero);
    rt.DestroyImmediate(eye->gameObject());
  }
}

TEST_F(MoversTest, RotateToTargetEasesAfterItsDelayAndWithoutATargetNeverTurns) {
  // This half has to run before any object is tagged Player, or the eye would find a target.
  GameObject* lonely = Object("lonely");
  lonely->transform().SetEulerAngles({0, 0, 30});
  auto* blind = lonely->AddComponent<RotateToTarget>();
  Seconds(2);
  EXPECT_FALSE(blind->target);
  EXPECT_NEAR(lonely->transform().eulerAngles().z, 30, 1e-4);

  GameObject* hero = Object("hero", {0, 3});
  hero->tag = "Player";
  auto* eye = Object("eye")->AddComponent<RotateToTarget>();
  eye->speed = 2;
  // The first frame turns the eye straight to 90 even with a speed set; only later turns wait and
  // ease.
  Frames(1);
  hero->transform().SetPosition(Vec2{3, 0});  // now at 0 degrees; the eye still looks at 90
  Seconds(0.9f);
  EXPECT_NEAR(eye->transform().eulerAngles().z, 90, 1e-3) << "inactive for its delay";
  // 1.1 s have now passed since the hero moved, so the delay must end between 0.9 and 1.1 s.
  Seconds(0.2f);
  const float eased = eye->transform().eulerAngles().z;
  EXPECT_LT(eased, 90);
  EXPECT_GT(eased, 45) << "eased, not snapped";
  Seconds(3);
  EXPECT_NEAR(eye->transform().eulerAngles().z, 0, 0.5f);
}

TEST_F(MoversTest, AThrowableFallsForAlittleOverTwoSecondsAtFiveThenReturnsAndRests) {
  auto* rock = Object("rock", {0, 0})->AddComponent<ThrowableObject>();
  rock->StartMove(MoveTrapDirection::Down, 5);
  // 1.9 s at 5 units a second is 9.5 units down. The next check, at 2.1 s, finds the rock home
  // again, so the throw ends between the two.
  Seconds(1.9f);
  EXPECT_NEAR(rock->transform().position().y, -9.5f, 0.1f);
  EXPECT_TRUE(rock->ableToMove);
  Seconds(0.2f);
  EXPECT_FALSE(rock->ableToMove);
  EXPECT_EQ(rock->transform().position(), Vec3(0, 0, 0));
  // A further second shows that the rock does not start again by itself.
  Seconds(1);
  EXPECT_EQ(rock->transform().position(), Vec3(0, 0, 0));

  rock->StartMove(MoveTrapDirection::Left, 2);
  // The direction is refused but the speed is taken: after a second the rock is at -4, not at the
  // -2 of the first call.
  rock->StartMove(static_cast<MoveTrapDirection>(7), 4);
  EXPECT_EQ(rock->direction, Vec2(-1, 0)) << "an unknown direction keeps the last one";
  Seconds(1);
  EXPECT_NEAR(rock->transform().position().x, -4, 0.05f);
}

TEST_F(MoversTest, AnAsteroidOutOfViewIsReAimedAtMostOnceInTwoToThreeSeconds) {
  auto* rock = Object("asteroid")->AddComponent<Asteroid>();
  ASSERT_TRUE(rock->changeDirection);
  // Without a course the position cannot change, so the spin is seen alone. Its size is compared
  // without its sign, since it may turn either way.
  rock->direction = {0, 0};
  Seconds(1);
  EXPECT_EQ(rock->transform().position(), Vec3(0, 0, 0)) << "no course: it stays";
  EXPECT_NEAR(std::fabs(rock->transform().eulerAngles().z), 12, 0.5f) << "but spins";
  rock->direction = {1, 0};
  rock->ChangeDirection();
  EXPECT_FALSE(rock->changeDirection);
  const Vec2 aimed = rock->direction;
  const float sign = rock->rotationSign;
  EXPECT_NE(sign, 0);
  // While changeDirection is false a second call must leave both the course and the spin as they
  // are.
  rock->ChangeDirection();
  EXPECT_EQ(rock->direction, aimed);
  EXPECT_EQ(rock->rotationSign, sign);
  // Just past the longest wait of 3 s, so the flag is back whatever wait was drawn.
  Seconds(3.05f);
  EXPECT_TRUE(rock->changeDirection);
}

TEST_F(MoversTest, TheBookSlidesOutThenHidesItsParentFourSecondsLaterEvenWithoutABlink) {
  // The pivot is turned so that the slide has to follow the parent's axis: local x reaches 1 while
  // the book moves up in the world.
  GameObject* pivot = Object("pivot", {2, 2});
  pivot->transform().SetEulerAngles({0, 0, 90});
  auto* book = Object("book", {2, 2}, pivot)->AddComponent<BookController>();
  book->ResetBook();
  EXPECT_FALSE(book->GetFinishTask());
  Seconds(1);
  EXPECT_NEAR(book->transform().localPosition().x, 1, 0.02f);
  EXPECT_NEAR(book->transform().localEulerAngles().z, 90, 1e-3);
  Seconds(1.1f);
  EXPECT_TRUE(book->reachedMaxRadius);
  const Vec3 stopped = book->transform().localPosition();
  // This brings the time to 5.9 s and the next step to 6.2 s, on either side of a stop at about 2
  // s plus the 4 s wait.
  Seconds(3.8f);
  EXPECT_TRUE(pivot->activeSelf());
  EXPECT_EQ(book->transform().localPosition(), stopped);
  Seconds(0.3f);
  EXPECT_FALSE(pivot->activeSelf());
  EXPECT_TRUE(book->GetFinishTask());
}

TEST_F(MoversTest, LightningLightsPairsATenthApartAndAShortLeftListIsBounded) {
  auto* bolt = Object("lightning")->AddComponent<LightningController>();
  std::vector<GameObject*> right, left;
  for (int i = 0; i < 3; ++i) {
    right.push_back(Object("r"));
    right.back()->SetActive(false);
    bolt->rightFires.emplace_back(right.back());
  }
  // One left fire against three right ones: the second and third steps have no partner and must
  // still light the right side.
  left.push_back(Object("l"));
  left.back()->SetActive(false);
  bolt->leftFires.emplace_back(left.back());
  // Called by hand, since this bolt has no clip to raise the event.
  bolt->OnAnimationAttack();
  const double start = rt.time.time;
  // -1 marks a fire not yet seen lit, so only its first lit frame is recorded.
  std::vector<double> litAt(3, -1);
  while (rt.time.time < start + 0.5) {
    Frames(1);
    for (size_t i = 0; i < 3; ++i)
      if (litAt[i] < 0 && right[i]->activeSelf()) litAt[i] = rt.time.time - start;
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(litAt[i], 0.1 * static_cast<double>(i + 1), 0.02) << i;
  EXPECT_TRUE(left[0]->activeSelf());
}

TEST_F(MoversTest, ALightningFireGrowsHoldsShrinksAndGoesOut) {
  GameObject* fire = Object("fire");
  // The object stays off while its scale and component are set up, so the fire's run begins at the
  // switching on below.
  fire->SetActive(false);
  fire->transform().SetLocalScale({1, 0, 1});
  auto* f = fire->AddComponent<LightningFireController>();
  fire->SetActive(true);
  float highest = 0;
  int frames = 0;
  // The cap of 600 frames only ends the loop if the fire never goes out; the real bound is the 120
  // checked at the end.
  while (fire->activeSelf() && frames < 600) {
    Frames(1);
    ++frames;
    highest = std::max(highest, fire->transform().localScale().y);
  }
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_GE(highest, f->maxScaleY - 1e-4);
  EXPECT_LE(highest, f->maxScaleY + LightningFireController::kStep + 1e-4) << "one step past at most";
  // Compared exactly: the growth may overshoot by a step, but the shrinking has to finish on
  // minScaleY itself.
  EXPECT_EQ(fire->transform().localScale().y, f->minScaleY);
  EXPECT_LT(frames, 120);
}

TEST_F(MoversTest, AutoDesactivateSwitchesOffAfterEachSwitchingOn) {
  GameObject* go = Object("timed");
  go->SetActive(false);
  // The duration is set while the object is off, so the first round already runs on 0.5 s.
  go->AddComponent<AutoDesactivate>()->activeDuration = 0.5f;
  // The second round shows that the timer starts afresh: on at 0.45 s and off by 0.55 s, counted
  // from each switching on.
  for (int round = 0; round < 2; ++round) {
    go->SetActive(true);
    Seconds(0.45f);
    EXPECT_TRUE(go->activeSelf()) << round;
    Seconds(0.1f);
    EXPECT_FALSE(go->activeSelf()) << round;
  }
}

}  // namespace
