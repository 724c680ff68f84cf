/*
 * Steps an Animator through a Runtime with a fixed step of 0.1 s, so at 10 fps one step is one
 * clip frame and the expected results can be counted by hand. The fixture gives a hero a renderer,
 * an animator and a sheet parsed from JSON text; its tests mostly call Play, step, and look up
 * which sprite the renderer shows. The first step after a start shows frame 0 without moving on,
 * so the tests take it before they count. The two tests at the end do without the fixture and
 * cover loading a sheet by path and parse errors.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Paths.h"

namespace {

using namespace engine;

// Only the size counts: frame rectangles are checked against it, and 40 by 10 just holds the four
// frames of TestSheet.
std::shared_ptr<Texture> Blank(int w, int h) {
  return std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), "blank");
}

// Four frames; "Walk" loops 0-1-2 at 10 fps with events, "Attack" plays 3-2 once.
std::shared_ptr<const SpriteSheet> TestSheet() {
  Json j = Json::parse(R"({
    "image": "x.png", "pixelsPerUnit": 10,
    "frames": [{"x":0,"y":0,"w":10,"h":10}, {"x":10,"y":0,"w":10,"h":10},
               {"x":20,"y":0,"w":10,"h":10}, {"x":30,"y":0,"w":10,"h":10}],
    "clips": {
      "Idle": {"frames": [0], "fps": 1},
      "Walk": {"frames": [0, 1, 2], "fps": 10, "loop": true,
               "events": [{"frame": 0, "function": "OnStep", "string": "left"},
                          {"frame": 2, "function": "OnStep", "float": 1.5}]},
      "Attack": {"frames": [3, 2], "fps": 10, "loop": false,
                 "events": [{"frame": 1, "function": "OnHit"}]}
    }})");
  std::string err;
  auto s = SpriteSheet::Parse(j, "test.json", Blank(40, 10), &err);
  EXPECT_TRUE(s) << err;
  return s;
}

// Writes each event down as text, so a test can compare order and arguments in one go. A float is
// cut to three characters, 1.5 from "1.500000", and an event without an argument gives "OnHit()".
class Recorder : public Component, public AnimationEventReceiver {
 public:
  std::vector<std::string> calls;
  bool OnAnimationEvent(const std::string& function, const AnimationEventArg& arg) override {
    if (function != "OnStep" && function != "OnHit") return false;
    std::string a;
    if (auto* s = std::get_if<std::string>(&arg)) a = *s;
    if (auto* f = std::get_if<float>(&arg)) a = std::to_string(*f).substr(0, 3);
    calls.push_back(function + "(" + a + ")");
    return true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.fixedStepMode = true;
    rt.time.fixedDeltaTime = 0.1f;
    go = rt.CreateObject("Hero");
    sr = go->AddComponent<SpriteRenderer>();
    anim = go->AddComponent<Animator>();
    anim->SetSheet(sheet);
    anim->OnEnable();
  }
  // Compares sprites by identity, so the result is an index into the sheet, not into the clip; -1
  // means the renderer shows none of them.
  int Frame() const {  // index of the sprite shown
    for (size_t i = 0; i < sheet->sprites.size(); ++i)
      if (sheet->sprites[i] == sr->sprite) return static_cast<int>(i);
    return -1;
  }
  Runtime rt;
  std::shared_ptr<const SpriteSheet> sheet = TestSheet();
  GameObject* go = nullptr;
  SpriteRenderer* sr = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInIdleAndPlayKeepsTheCurrentStateButRestartsAnother) {
  EXPECT_TRUE(anim->IsPlaying("Idle"));
  ASSERT_TRUE(anim->Play("Walk"));
  rt.StepFixed();  // start frame: shows frame 0
  rt.StepFixed();
  EXPECT_EQ(Frame(), 1);
  anim->Play("Walk");
  rt.StepFixed();
  EXPECT_EQ(Frame(), 2) << "playing the current state again does not restart it";
  // No step lies between Play and the check, so Play itself has to change the sprite.
  anim->Play("Attack");
  EXPECT_EQ(Frame(), 3) << "another state starts at its first frame at once";
  anim->Play("Walk");
  EXPECT_EQ(Frame(), 0);
  anim->Play("Walk", 0.f);
  EXPECT_NEAR(anim->normalizedTime(), 0, 1e-6);
}

TEST_F(AnimatorTest, LoopsWrapOneShotsHoldTheirLastFrame) {
  anim->Play("Walk");
  rt.StepFixed();
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    rt.StepFixed();
    frames.push_back(Frame());
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2}));
  // Five steps are 0.5 s of a 0.3 s clip: the normalized time keeps counting past 1 and is not
  // wrapped with the frames.
  EXPECT_NEAR(anim->normalizedTime(), 5 / 3.f, 1e-4);
  anim->Play("Attack");
  // Two frames at 10 fps last 0.2 s. Six steps run well past that, and the clip stays on its
  // second entry, sheet frame 2.
  EXPECT_NEAR(anim->GetCurrentClipLength(), 0.2f, 1e-6);
  for (int i = 0; i < 6; ++i) rt.StepFixed();
  EXPECT_EQ(Frame(), 2);
  EXPECT_GE(anim->normalizedTime(), 1.f);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroPauses) {
  anim->Play("Walk");
  rt.StepFixed();
  anim->speed = 0;
  for (int i = 0; i < 3; ++i) rt.StepFixed();
  EXPECT_EQ(Frame(), 0);
  // At double speed one step covers 0.2 s, from frame 0 straight to frame 2.
  anim->speed = 2;
  rt.StepFixed();
  EXPECT_EQ(Frame(), 2);
  // Were it still running, the next step would reach 0.4 s and wrap to frame 1, so staying on 2
  // shows that it stopped.
  anim->SetEnabled(false);
  rt.StepFixed();
  EXPECT_EQ(Frame(), 2);
}

TEST_F(AnimatorTest, EventsReachReceiversWithTheirArgumentEveryLoop) {
  auto* rec = go->AddComponent<Recorder>();
  anim->Play("Walk");
  // The frames shown are 0, 1, 2, 0, 1, 2, 0. "left" belongs to frame 0 and 1.5 to frame 2, which
  // makes five calls, the last from the start of the third loop.
  for (int i = 0; i < 7; ++i) rt.StepFixed();  // 0.6 s: two full loops
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"OnStep(left)", "OnStep(1.5)", "OnStep(left)", "OnStep(1.5)",
                                                  "OnStep(left)"}));
  rec->calls.clear();
  // An event's frame counts within the clip: Attack's frame 1 is its second entry, which shows
  // sheet frame 2.
  anim->Play("Attack");
  for (int i = 0; i < 5; ++i) rt.StepFixed();
  EXPECT_EQ(rec->calls, std::vector<std::string>{"OnHit()"}) << "a one-shot clip's event fires once";
}

TEST_F(AnimatorTest, EventWithoutReceiverAndUnknownStateAreLoggedOnce) {
  LogCapture log;
  anim->Play("Walk");
  // Eight steps pass frame 0 three times and frame 2 twice, so five events go unheard but only one
  // line is logged.
  for (int i = 0; i < 8; ++i) rt.StepFixed();
  EXPECT_EQ(log.Count("'OnStep' on Hero has no receiver"), 1);
  EXPECT_FALSE(anim->Play("Fly"));
  EXPECT_FALSE(anim->Play("Fly"));
  EXPECT_EQ(log.Count("no state named 'Fly'"), 1);
  // A refused Play leaves the running state in place.
  EXPECT_TRUE(anim->IsPlaying("Walk"));
}

// IsPlaying goes by the state's name, "Run", while the length of 0.3 s is that of the clip behind
// it, Walk's three frames at 10 fps.
TEST_F(AnimatorTest, StateMapNamesClipsDifferently) {
  anim->states = {{"Run", "Walk"}};
  EXPECT_TRUE(anim->Play("Run"));
  EXPECT_TRUE(anim->IsPlaying("Run"));
  EXPECT_NEAR(anim->GetCurrentClipLength(), 0.3f, 1e-6);
}

// A door's portal, on the parent object, wakes before the animator on its child and sets the
// locked look at once: the animator loads its sheet for that first request.
TEST(AnimatorSheet, APlayBeforeAwakeLoadsTheSheetAndKeepsItsState) {
  Content::SetRoot(test_support::ContentDir());
  Runtime rt;
  LogCapture log;
  GameObject* go = rt.CreateObject("Sprite");
  // Switched off before the components are added, so that waking waits for SetActive(true) and
  // Play comes first.
  go->SetActive(false);
  auto* sr = go->AddComponent<SpriteRenderer>();
  auto* anim = go->AddComponent<Animator>();
  anim->sheet = "sprites/door.json";
  anim->defaultState = "Idle";
  EXPECT_TRUE(anim->Play("Unlocked"));
  go->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("Unlocked")) << "waking does not replace the state asked for";
  ASSERT_NE(anim->spriteSheet(), nullptr);
  EXPECT_EQ(sr->sprite, anim->spriteSheet()->sprites.at(5));
  EXPECT_FALSE(log.Contains("no state named"));

  GameObject* broken = rt.CreateObject("Broken");
  broken->SetActive(false);
  broken->AddComponent<SpriteRenderer>();
  auto* missing = broken->AddComponent<Animator>();
  missing->sheet = "sprites/no_such_sheet.json";
  // Play fails on the missing sheet and waking follows; the log may name the sheet only once after
  // both.
  EXPECT_FALSE(missing->Play("Idle"));
  broken->SetActive(true);
  EXPECT_EQ(log.Count("no_such_sheet.json"), 1) << "a sheet that does not load is reported once";
}

TEST(SpriteSheetParse, BadSheetsGiveOneLineErrors) {
  struct Case {
    const char* json;
    const char* want;
  };
  const Case cases[] = {
      {R"({"frames": []})", "\"frames\" must be a non-empty list"},
      {R"({"frames": [{"x":0,"y":0,"w":50,"h":10}]})", "frame 0: rectangle outside the image"},
      {R"({"frames": [{"x":0,"y":0,"w":"a","h":10}]})", "frame 0: needs numbers"},
      {R"({"pixelsPerUnit": 0, "frames": [{"x":0,"y":0,"w":5,"h":5}]})", "pixelsPerUnit"},
      {R"({"frames": [{"x":0,"y":0,"w":5,"h":5}], "clips": {"A": {"frames": [3]}}})", "clip A: frame index out of range"},
      {R"({"frames": [{"x":0,"y":0,"w":5,"h":5}], "clips": {"A": {"frames": [0], "fps": -1}}})", "clip A: \"fps\""},
      {R"({"frames": [{"x":0,"y":0,"w":5,"h":5}], "clips": {"A": {"frames": [0], "events": [{"frame": 2, "function": "F"}]}}})",
       "event frame out of range"},
  };
  // The image is 10 by 10 in each case, so the 50 wide frame falls outside it, while the 5 by 5
  // ones fit and leave the error to the scale or the clip.
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(SpriteSheet::Parse(Json::parse(c.json), "s.json", Blank(10, 10), &err), nullptr) << c.json;
    EXPECT_NE(err.find(c.want), std::string::npos) << err;
    // The message has to begin with the sheet's name, which tells the reader which sheet to mend.
    EXPECT_EQ(err.rfind("s.json: ", 0), 0u) << err;
  }
}

}  // namespace
