/*
 * Checks the alpha and depth that an AlphaBlinkEffect writes while a Runtime advances in fixed
 * steps. The fixture builds an object with a sprite and a tile layer, lets the test configure the
 * effect before it wakes, and then each test starts a flicker, hide or fade and reads the colours
 * between steps. Durations are therefore counted in steps, and a check is placed on either side of
 * the moment when something should end. The pointers go, sprite and tiles belong to the object
 * made last, so a test that makes two has to keep the earlier ones itself.
 */
#include "game/effects/AlphaBlinkEffect.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/game/effects/BlinkTestSupport.h"

namespace {

using namespace engine;
using blinktest::kStep;
using blinktest::Steps;
using game::AlphaBlinkEffect;

class AlphaBlinkEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.fixedStepMode = true;
    rt.time.fixedDeltaTime = kStep;
    // These steps move the clock away from zero before any effect is created.
    Steps(rt, 3);
  }
  // Fields are set while the object is inactive, so creation sees them (as from a template).
  template <class Configure>
  AlphaBlinkEffect* Make(Configure configure, Transform* parent = nullptr) {
    go = rt.CreateObject("Ghost", parent);
    go->SetActive(false);
    sprite = go->AddComponent<SpriteRenderer>();
    // The colour differs in every channel, so a test can tell whether the effect took it over and
    // whether it changes anything besides alpha.
    sprite->color = {0.2f, 0.4f, 0.6f, 1};
    tiles = go->AddComponent<TileLayerRenderer>();
    auto* e = go->AddComponent<AlphaBlinkEffect>();
    configure(*e);
    go->SetActive(true);
    return e;
  }
  Runtime rt;
  GameObject* go = nullptr;
  SpriteRenderer* sprite = nullptr;
  TileLayerRenderer* tiles = nullptr;
};

TEST_F(AlphaBlinkEffectTest, EndlessFlickerWritesTheWaveToSpriteAndTilesUntilStoppedOrHidden) {
  auto* e = Make([](AlphaBlinkEffect&) {});
  EXPECT_EQ(e->color, (Color{0.2f, 0.4f, 0.6f, 1}));  // the sprite's colour wins
  e->blinkSpeed = 25;
  e->PlayBlinkEffect();
  bool sawMin = false;
  for (int i = 0; i < 10; ++i) {
    // The expected value uses the current time, so the alpha must already match right after
    // PlayBlinkEffect and again after each step.
    float expected = blinktest::Wave(rt.time.time, 25, 1, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, expected);
    EXPECT_FLOAT_EQ(tiles->color.a, expected);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.2f);
    // Finding the low value of 0.5 among the ten samples proves that they really cover the flicker
    // and not just a constant 1.
    sawMin |= sprite->color.a == 0.5f;
    rt.StepFixed();
  }
  EXPECT_TRUE(sawMin);
  e->BecomeInvisible();
  // Further steps must not write the wave again, which shows that hiding ended the flicker and did
  // not just set alpha once.
  Steps(rt, 3);
  EXPECT_EQ(sprite->color.a, 0);
  EXPECT_FALSE(e->ScreenIsShowing());
  e->PlayBlinkEffect();
  rt.StepFixed();
  e->BecomeVisible();
  Steps(rt, 3);
  EXPECT_EQ(sprite->color.a, 1);
  EXPECT_EQ(tiles->color.a, 1);
  EXPECT_TRUE(e->ScreenIsShowing());
}

TEST_F(AlphaBlinkEffectTest, TimedFlickerEndsOpaqueAndAHideDuringItSticks) {
  auto* e = Make([](AlphaBlinkEffect&) {});
  e->PlayBlinkEffect(0.3f);
  // The flicker lasts 0.3 s. Three steps are too few to reach its end and eight are enough.
  Steps(rt, 3);
  EXPECT_TRUE(e->playBlinkEffect);
  Steps(rt, 5);
  EXPECT_FALSE(e->playBlinkEffect);
  EXPECT_EQ(sprite->color.a, 1);

  e->PlayBlinkEffect(0.3f);
  rt.StepFixed();
  e->BecomeInvisible();
  // Ten steps go well past the planned end of the flicker. Its final return to opaque must not
  // happen once the object has been hidden.
  Steps(rt, 10);
  EXPECT_EQ(sprite->color.a, 0);
}

TEST_F(AlphaBlinkEffectTest, AutoActivateFlickersForItsAliveDurationAtCreationAndOnEnable) {
  auto* e = Make([](AlphaBlinkEffect& a) {
    a.autoActivate = true;
    a.aliveDuration = 0.2f;
  });
  EXPECT_TRUE(e->playBlinkEffect);
  EXPECT_EQ(e->RunningRoutineCount(), 2u);  // creation and enabling each start one
  Steps(rt, 6);
  EXPECT_FALSE(e->playBlinkEffect);
  EXPECT_EQ(sprite->color.a, 1);
  // Enabling again starts one routine and not two, because creation is not repeated.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(e->playBlinkEffect);
  EXPECT_EQ(e->RunningRoutineCount(), 1u);
}

TEST_F(AlphaBlinkEffectTest, DamageEffectHidesForThreeTenths) {
  auto* e = Make([](AlphaBlinkEffect&) {});
  e->PlayDamageEffect();
  EXPECT_EQ(sprite->color.a, 0);
  // The sprite must still be hidden after five steps and shown again after seven, which places the
  // 0.3 s between them.
  Steps(rt, 5);
  EXPECT_EQ(sprite->color.a, 0);
  Steps(rt, 2);
  EXPECT_EQ(sprite->color.a, 1);
}

TEST_F(AlphaBlinkEffectTest, DepthFollowsTheParentsHeightOnceOrEveryFrame) {
  GameObject* hero = rt.CreateObject("Hero");
  hero->transform().SetPosition({3, 10, 0});
  hero->transform().SetEulerAngles({0, -180, 0});
  auto* once = Make([](AlphaBlinkEffect& a) { a.cameraZFactor = 5; }, &hero->transform());
  EXPECT_EQ(once->multiplier, 1);
  // The parent was turned by -180 degrees, and the angle is recorded as the equivalent 180.
  EXPECT_EQ(once->eulery, 180);
  EXPECT_FLOAT_EQ(once->positionZ, 2.4f);  // 10 x 0.24: the factor is always reset to 0.24
  EXPECT_FLOAT_EQ(sprite->transform().position().z, 2.4f);
  hero->transform().SetPosition({3, 5, 0});
  // With the default setting the depth was fixed at creation, so lowering the parent from 10 to 5
  // does not change it to 1.2.
  rt.StepFixed();
  EXPECT_FLOAT_EQ(once->positionZ, 2.4f);

  // Make overwrites the sprite member, so the first object's renderer is saved here for the check
  // after the loop.
  SpriteRenderer* first = sprite;
  auto* every = Make([](AlphaBlinkEffect& a) { a.setOnlyOnce = false; }, &hero->transform());
  for (float y : {5.f, 7.5f, -2.f}) {
    hero->transform().SetPosition({3, y, 0});
    rt.StepFixed();
    // Depth is the parent's height times 0.24 and keeps its sign, so 7.5 gives 1.8 and -2 gives
    // -0.48.
    EXPECT_FLOAT_EQ(every->positionZ, y * 0.24f);
    EXPECT_FLOAT_EQ(sprite->transform().position().z, y * 0.24f);
    EXPECT_FLOAT_EQ(sprite->transform().position().y, y);
  }
  EXPECT_FLOAT_EQ(first->transform().position().z, 2.4f);  // placed once, kept since

  GameObject* root = rt.CreateObject("Root");
  // The position is set before the effect is added because depth is worked out at creation.
  // Without a parent the object's own height counts, and -4 x 0.24 is -0.96.
  root->transform().SetPosition({0, -4, 0});
  auto* alone = root->AddComponent<AlphaBlinkEffect>();
  EXPECT_FLOAT_EQ(alone->positionZ, -0.96f);
}

TEST_F(AlphaBlinkEffectTest, FadesRunAtTheirSpeedAndTheDisablingFadeDeactivates) {
  auto* e = Make([](AlphaBlinkEffect& a) {
    // The speed is alpha per second, so a full fade takes half a second. The first step of FadeIn
    // already adds 0.1.
    a.fadeSpeed = 2;
    a.initialColor = {1, 0, 0, 1};
  });
  e->FadeIn();  // from alpha 0, the first step taken at once
  EXPECT_EQ(sprite->color.r, 1);
  EXPECT_EQ(sprite->color.g, 0);
  EXPECT_NEAR(sprite->color.a, 0.1f, 1e-6);
  Steps(rt, 4);
  EXPECT_GT(sprite->color.a, 0.2f);
  EXPECT_LT(sprite->color.a, 1);
  EXPECT_FALSE(e->ScreenIsShowing());
  // Twelve steps in all are more than the fade needs. Only at full alpha does ScreenIsShowing
  // become true, not while the fade is under way.
  Steps(rt, 8);
  EXPECT_EQ(sprite->color.a, 1);
  EXPECT_TRUE(e->ScreenIsShowing());

  e->FadeOutAndDisable();
  Steps(rt, 4);
  // The object has to stay active until alpha reaches 0, or the fade would be cut off.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_LT(sprite->color.a, 1);
  Steps(rt, 8);
  EXPECT_EQ(sprite->color.a, 0);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(AlphaBlinkEffectTest, AZeroFadeSpeedEndsTheFadeAtOnceWithAWarning) {
  LogCapture log;
  // The speed is left at its default of 0. A fade at that speed would never move, so each call
  // goes straight to its final alpha.
  auto* e = Make([](AlphaBlinkEffect&) {});
  e->FadeOut();
  EXPECT_EQ(sprite->color.a, 0);
  EXPECT_TRUE(log.Contains("fadeSpeed 0"));
  e->FadeIn();
  EXPECT_EQ(sprite->color.a, 1);
}

TEST_F(AlphaBlinkEffectTest, AnimatorStartsAfterARandomDelay) {
  rt.random.Seed(7);
  Animator* animator = nullptr;
  auto* e = Make([&](AlphaBlinkEffect& a) {
    // The animator is added while the object is still inactive, so the effect finds it at creation
    // and can switch it off.
    a.activateAnimatorAsync = true;
    animator = a.gameObject()->AddComponent<Animator>();
  });
  (void)e;
  EXPECT_FALSE(animator->enabled());
  Steps(rt, 1);  // the shortest delay is 0.1 s
  EXPECT_FALSE(animator->enabled());
  // Together with the step above this makes 30 steps, past the longest delay, so the check holds
  // whatever delay the seed gives.
  Steps(rt, 29);  // the longest is 1.4 s
  EXPECT_TRUE(animator->enabled());
}

}  // namespace
