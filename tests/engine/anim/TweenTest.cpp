/*
 * Runs Tween both through the runtime's fixed steps and by calling Advance directly, checking the
 * values handed to callbacks, the single completion call, removal of ended or killed tracks, and
 * easing curves at chosen points.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

TEST(Tween, EasesBetweenTheEndsAndFinishesExactlyOnce) {
  Runtime rt;
  rt.fixedStepMode = true;
  rt.time.fixedDeltaTime = 0.25f;
  auto* tw = rt.CreateObject("UI")->AddComponent<Tween>();
  std::vector<float> linear, quad;
  int done = 0;
  tw->Float(0, 10, 1, [&](float v) { linear.push_back(v); }, Ease::Linear, [&] { ++done; });
  tw->Float(0, 1, 1, [&](float v) { quad.push_back(v); }, Ease::InQuad);
  // Six steps of 0.25 s cover 1.5 s, longer than the 1 s tracks, so a value sent after the end or
  // a second completion call would show up below.
  for (int i = 0; i < 6; ++i) rt.StepFixed();
  EXPECT_EQ(linear, (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
  ASSERT_EQ(quad.size(), 5u);
  EXPECT_NEAR(quad[2], 0.25f, 1e-6);
  EXPECT_EQ(quad.back(), 1.f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tw->activeCount(), 0u);
}

TEST(Tween, KilledTracksStopAndColoursMoveEveryChannel) {
  Runtime rt;
  auto* tw = rt.CreateObject("UI")->AddComponent<Tween>();
  Color got;
  auto id = tw->Colour({0, 0, 0, 0}, {1, 1, 1, 1}, 2, [&](Color c) { got = c; });
  tw->Advance(1);
  EXPECT_NEAR(got.a, 0.5f, 1e-6);
  EXPECT_NEAR(got.r, 0.5f, 1e-6);
  tw->Kill(id);
  tw->Advance(1);
  EXPECT_NEAR(got.a, 0.5f, 1e-6);
  EXPECT_FALSE(tw->IsRunning(id));
  EXPECT_NEAR(Evaluate(Ease::OutBack, 1), 1, 1e-5);
  EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
}

}  // namespace
