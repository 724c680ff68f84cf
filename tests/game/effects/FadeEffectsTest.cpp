// The three fades at a fixed step: duration, exact end values, restarts from any opacity,
// requests through the flags, the twins' colour rules, real-time fades while paused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/effects/CanvasFadeEffect.h"
#include "game/effects/ImageFadeEffect.h"
#include "game/effects/SpriteFadeEffect.h"

using namespace game;

namespace {

struct FadeTest : ::testing::Test {
  engine::Runtime rt;
  engine::LogCapture log;
  FadeTest() { rt.fixedStepMode = true; }
  // Steps until `done`; returns the frames it took, -1 if never.
  template <class F>
  int FramesUntil(F done, int limit = 600) {
    // `done` is called once before each step and once more after the last, so a condition already
    // met gives 0, and a predicate may also record one sample per frame. The default limit of 600
    // frames is 10 s at 1/60 s.
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      rt.StepFixed();
    }
    return done() ? limit : -1;
  }
  CanvasFadeEffect* Canvas(float speed) {
    engine::GameObject* go = rt.CreateObject("Page");
    go->AddComponent<engine::Canvas>();
    // The group has to be there before the fade is added: the fade takes it on creation, and
    // callers use canvasGroup without a step in between.
    go->AddComponent<engine::CanvasGroup>();
    auto* f = go->AddComponent<CanvasFadeEffect>();
    f->fadeSpeed = speed;
    return f;
  }
};

TEST_F(FadeTest, ACanvasFadeLastsOneOverSpeedAndEndsExactly) {
  CanvasFadeEffect* fade = Canvas(2);
  engine::CanvasGroup* group = fade->canvasGroup.Get();
  ASSERT_NE(group, nullptr) << "taken from its own object";
  std::vector<float> seen;
  // The routine runs up to its first wait inside StartRoutine, so the sample taken next is the
  // opening 0 and no frame has passed yet.
  engine::RoutineHandle h = fade->StartRoutine(fade->_FadeIn());
  seen.push_back(group->alpha);
  const int frames = FramesUntil([&] {
    seen.push_back(group->alpha);
    return !h.IsRunning();
  });
  EXPECT_NEAR(frames, 30, 2) << "about half a second at 1/60 s";
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(group->alpha, 1.f) << "the last write is exactly 1";
  // Rising until the final snap: the last step may overshoot 1 for one frame, as written.
  for (size_t i = 1; i + 1 < seen.size(); ++i)
    if (seen[i] != 1.f) {
      EXPECT_GE(seen[i], seen[i - 1]) << i;
    }
  EXPECT_TRUE(fade->ScreenIsShowing());

  h = fade->StartRoutine(fade->_FadeOut());
  EXPECT_NEAR(FramesUntil([&] { return !h.IsRunning(); }), 30, 2);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(fade->ScreenIsShowing());
}

TEST_F(FadeTest, FadesRestartFromTheirOwnStartWhateverTheOpacity) {
  CanvasFadeEffect* fade = Canvas(4);
  for (float start : {0.f, 0.35f, 1.f}) {
    fade->canvasGroup->alpha = start;
    fade->FadeIn();
    // A speed of 4 moves the opacity by 4 / 60 = 0.067 per frame, so the bounds 0.1 and 0.9 leave
    // room for one frame's change at most.
    EXPECT_LT(fade->canvasGroup->alpha, 0.1f) << "a fade-in restarts at 0 from " << start;
    // Waiting here matters: fades do not cancel each other, so a fade-in still running would go on
    // writing over the fade-out that follows.
    FramesUntil([&] { return fade->RunningRoutineCount() == 0; });
    fade->canvasGroup->alpha = start;
    fade->FadeOut();
    EXPECT_GT(fade->canvasGroup->alpha, 0.9f) << "a fade-out restarts at 1 from " << start;
    FramesUntil([&] { return fade->RunningRoutineCount() == 0; });
    EXPECT_EQ(fade->canvasGroup->alpha, 0);
  }
}

TEST_F(FadeTest, FlagsStartTheSequencesOnTheNextFrameAndTheLastToEndDecides) {
  CanvasFadeEffect* fade = Canvas(2);
  fade->canvasGroup->alpha = 0.5f;
  // Setting the flags starts nothing by itself; the effect picks them up in its next frame, clears
  // them and starts the routines.
  fade->fadeIn = fade->fadeOut = true;
  EXPECT_EQ(fade->RunningRoutineCount(), 0u);
  rt.StepFixed();
  EXPECT_FALSE(fade->fadeIn);
  EXPECT_FALSE(fade->fadeOut);
  EXPECT_EQ(fade->RunningRoutineCount(), 2u) << "both run; neither cancels the other";
  int mixed = 0;
  FramesUntil([&] {
    const float a = fade->canvasGroup->alpha;
    mixed += a > 0 && a < 1;
    return fade->RunningRoutineCount() == 0;
  });
  EXPECT_GT(mixed, 0);
  // Exact comparison works because the end values are written outright and not reached by adding
  // steps. Which of the two sequences ends last is left open.
  const float end = fade->canvasGroup->alpha;
  EXPECT_TRUE(end == 0 || end == 1) << "the sequence that ends last writes its exact end value, got " << end;
}

TEST_F(FadeTest, FadeOutAndDisableDeactivatesTheObjectAtTheEnd) {
  CanvasFadeEffect* fade = Canvas(5);
  fade->FadeOutAndDisable();
  EXPECT_TRUE(fade->gameObject()->activeSelf());
  FramesUntil([&] { return !fade->gameObject()->activeSelf(); }, 60);
  EXPECT_FALSE(fade->gameObject()->activeSelf());
  EXPECT_EQ(fade->canvasGroup->alpha, 0);
}

TEST_F(FadeTest, HideIsTransparentAtOnceAndANonPositiveSpeedEndsAtOnceWithAWarning) {
  CanvasFadeEffect* fade = Canvas(0);
  fade->Hide();
  EXPECT_EQ(fade->canvasGroup->alpha, 0);
  fade->FadeIn();
  // Read without a step: the fade-in writes its end value within the call and leaves no routine
  // behind.
  EXPECT_EQ(fade->canvasGroup->alpha, 1);
  EXPECT_EQ(fade->RunningRoutineCount(), 0u);
  EXPECT_TRUE(log.Contains("fadeSpeed 0 is not positive"));
}

TEST_F(FadeTest, AGameTimeFadeWaitsOutAPauseAndARealTimeFadeRunsThrough) {
  CanvasFadeEffect* scaled = Canvas(2);
  CanvasFadeEffect* realtime = Canvas(2);
  realtime->unscaledTime = true;
  rt.time.timeScale = 0;
  scaled->FadeIn();
  realtime->FadeIn();
  // 40 frames are 0.67 s of real time, longer than the 0.5 s fade. At time scale 0 the scaled fade
  // stays at its opening 0, yet its routine is kept and finishes once the scale is back at 1.
  for (int i = 0; i < 40; ++i) rt.StepFixed();
  EXPECT_EQ(scaled->canvasGroup->alpha, 0);
  EXPECT_EQ(realtime->canvasGroup->alpha, 1);
  rt.time.timeScale = 1;
  FramesUntil([&] { return scaled->RunningRoutineCount() == 0; });
  EXPECT_EQ(scaled->canvasGroup->alpha, 1);
}

TEST_F(FadeTest, ImageAndSpriteFadesKeepTheirInitialColourButHideToWhite) {
  const engine::Color tint{0.9f, 0.2f, 0.1f, 1};
  engine::GameObject* ig = rt.CreateObject("Picture");
  // Coloured before the fade component is added, because that records initialColor on creation;
  // the white written later by Hide() does not alter the record.
  ig->AddComponent<engine::Image>()->color = tint;
  auto* imageFade = ig->AddComponent<ImageFadeEffect>();
  engine::GameObject* sg = rt.CreateObject("Sprite");
  sg->AddComponent<engine::SpriteRenderer>()->color = tint;
  auto* spriteFade = sg->AddComponent<SpriteFadeEffect>();
  imageFade->fadeSpeed = spriteFade->fadeSpeed = 3;

  auto check = [&](auto* fade, engine::Color& colour, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(fade->initialColor, tint) << "recorded when created";
    fade->Hide();
    EXPECT_EQ(colour, (engine::Color{1, 1, 1, 0})) << "hidden as transparent white";
    EXPECT_FALSE(fade->ScreenIsShowing());
    fade->FadeIn();
    FramesUntil([&] { return fade->RunningRoutineCount() == 0; });
    // Hide() left white behind, so the fade-in must restore red, green and blue from initialColor
    // as well as raise the alpha.
    EXPECT_EQ(colour, tint) << "faded in with the initial colour";
    EXPECT_TRUE(fade->ScreenIsShowing());
    fade->FadeOut();
    EXPECT_FLOAT_EQ(colour.r, tint.r);
    FramesUntil([&] { return fade->RunningRoutineCount() == 0; });
    EXPECT_EQ(colour.a, 0);
  };
  check(imageFade, ig->GetComponent<engine::Image>()->color, "image");
  check(spriteFade, sg->GetComponent<engine::SpriteRenderer>()->color, "sprite");
}

}  // namespace
