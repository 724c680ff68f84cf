/*
 * Checks how an AnimatorController turns identifiers, clips and animation events into calls on an
 * Animator, a receiver or the object's position. A small sprite sheet built in memory supplies the
 * clips, and the fixture wires sheet, animator and controller together on one object before each
 * test. Requests go from the controller to the animator, while events come back from the playing
 * clip to the controller, which passes them on. Number parsing is also tested on its own and under
 * a changed process locale, which has to be put back afterwards. The last test covers
 * SpriteAnimatorController, which works without an Animator.
 */
#include "game/effects/AnimatorController.h"
#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/SpriteAnimatorController.h"

namespace {

using namespace engine;
using game::AnimationId;
using game::AnimatorController;

std::shared_ptr<Texture> Blank(int w, int h) {
  return std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), "blank");
}

// Clips named like the identifiers an actor is asked for, each two frames long at 10 fps.
std::shared_ptr<const SpriteSheet> ActorSheet() {
  // Each clip lasts 0.2 s, so frame 1 begins at 0.1 s. Attack and Slide do not loop, so their
  // events fire once per play. The two 10 x 10 frames fit the blank 20 x 10 image exactly.
  Json j = Json::parse(R"({
    "image": "x.png", "pixelsPerUnit": 10,
    "frames": [{"x":0,"y":0,"w":10,"h":10}, {"x":10,"y":0,"w":10,"h":10}],
    "clips": {
      "Idle": {"frames": [0, 1], "fps": 10},
      "Hurt": {"frames": [0, 1], "fps": 10},
      "StopRun": {"frames": [0, 1], "fps": 10},
      "Attack": {"frames": [0, 1], "fps": 10, "loop": false,
                 "events": [{"frame": 1, "function": "Attack"}]},
      "Slide": {"frames": [0, 1], "fps": 10, "loop": false,
                "events": [{"frame": 0, "function": "ChangeLocalPosition", "string": "1.5,-2"},
                           {"frame": 1, "function": "ChangeLocalPositionY", "float": 4}]}
    }})");
  std::string err;
  auto s = SpriteSheet::Parse(j, "actor.json", Blank(20, 10), &err);
  EXPECT_TRUE(s) << err;
  return s;
}

// Being a Component, the receiver dies with its owner object, which lets a test check that the
// controller lets go of it.
class Receiver : public Component, public game::IAnimatorController {
 public:
  int attacks = 0, powerUps = 0;
  void OnUsePowerUp() override { ++powerUps; }
  void OnAnimationAttack() override { ++attacks; }
};

class AnimatorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.fixedStepMode = true;
    rt.time.fixedDeltaTime = 0.05f;
    go = rt.CreateObject("Actor");
    go->AddComponent<SpriteRenderer>();
    anim = go->AddComponent<Animator>();
    anim->SetSheet(sheet);
    // Called by hand because the animator was added before it had a sheet.
    anim->OnEnable();
    // The controller comes last so that it finds the animator already on the object.
    ctrl = go->AddComponent<AnimatorController>();
  }
  Runtime rt;
  std::shared_ptr<const SpriteSheet> sheet = ActorSheet();
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  AnimatorController* ctrl = nullptr;
};

TEST_F(AnimatorControllerTest, IdentifierPathDropsTheRequestAlreadyMadeAndIdleThenStateRestartsIt) {
  EXPECT_EQ(ctrl->animator.Get(), anim);
  // Playing directly on the animator bypasses the controller, whose record still says Idle. That
  // difference shows whether the next request reaches the animator.
  anim->Play("StopRun");
  ctrl->PlayAnimation(AnimationId::Idle);  // fresh component: already "Idle", animator untouched
  EXPECT_EQ(anim->currentState(), "StopRun");

  ctrl->PlayAnimation(AnimationId::Hurt);
  EXPECT_EQ(anim->currentState(), "Hurt");
  EXPECT_EQ(ctrl->currentAnimation, AnimationId::Hurt);
  anim->Advance(0);  // the start frame
  // 0.15 s of a 0.2 s clip is 0.75. A repeated request that restarted the clip would bring this
  // back to 0.
  anim->Advance(0.15f);
  ctrl->PlayAnimation(AnimationId::Hurt);
  EXPECT_NEAR(anim->normalizedTime(), 0.75f, 1e-5);  // not restarted

  // Asking for Idle changes the record, so the following Hurt is no longer a repeat and starts
  // from the beginning.
  ctrl->PlayAnimation(AnimationId::Idle);
  ctrl->PlayAnimation(AnimationId::Hurt);
  EXPECT_EQ(anim->currentState(), "Hurt");
  EXPECT_NEAR(anim->normalizedTime(), 0, 1e-6);

  ctrl->PlayAnimation(AnimationId::StopRun);  // 39: the state name is the identifier's name
  EXPECT_EQ(anim->currentState(), "StopRun");
}

TEST_F(AnimatorControllerTest, ClipPathHasNoGuardAndLeavesTheIdentifierAlone) {
  ctrl->PlayAnimation(AnimationId::Hurt);
  ctrl->PlayAnimation(sheet->FindClip("Attack"));
  EXPECT_EQ(anim->currentState(), "Attack");
  EXPECT_EQ(ctrl->currentAnimation, AnimationId::Hurt);
  // The record still says Hurt, so this request is dropped even though the animator is showing
  // Attack. Code that mixes both paths has to allow for this.
  ctrl->PlayAnimation(AnimationId::Hurt);  // still the identifier last asked for
  EXPECT_EQ(anim->currentState(), "Attack");
  // The cast selects the clip overload, and a null clip leaves the animator as it was.
  ctrl->PlayAnimation(static_cast<const AnimationClip*>(nullptr));
  EXPECT_EQ(anim->currentState(), "Attack");
}

TEST_F(AnimatorControllerTest, MissingAnimatorIsLookedUpAgainAndAbsentOneMakesRequestsHarmless) {
  GameObject* late = rt.CreateObject("Late");
  auto* c = late->AddComponent<AnimatorController>();
  c->PlayAnimation(AnimationId::Hurt);  // no animator: nothing happens, not even the record
  // Had the failed request been recorded, the same request further down would be dropped as a
  // repeat and the animator added later would never play Hurt.
  EXPECT_EQ(c->currentAnimation, AnimationId::Idle);
  c->PauseAnimation();
  c->Attack();
  late->AddComponent<SpriteRenderer>();
  auto* a = late->AddComponent<Animator>();
  a->SetSheet(sheet);
  c->PlayAnimation(AnimationId::Hurt);
  EXPECT_EQ(c->animator.Get(), a);
  EXPECT_EQ(a->currentState(), "Hurt");
}

TEST_F(AnimatorControllerTest, PauseStopsAndUnpauseAlwaysRestoresSpeedOne) {
  anim->speed = 2.5f;
  ctrl->PauseAnimation();
  EXPECT_EQ(anim->speed, 0);
  // The speed of 2.5 set before the pause is not remembered.
  ctrl->UnpauseAnimation();
  EXPECT_EQ(anim->speed, 1);
}

TEST_F(AnimatorControllerTest, AnimationEventsReachTheRegisteredReceiverUntilItIsDestroyed) {
  ctrl->Attack();  // no receiver yet
  GameObject* owner = rt.CreateObject("Owner");
  auto* receiver = owner->AddComponent<Receiver>();
  ctrl->Initialize(receiver);
  ctrl->PlayAnimation(AnimationId::Attack);
  // Three steps of 0.05 s carry the clip past frame 1 at 0.1 s, where its event calls Attack on
  // the controller and so reaches the receiver once.
  rt.StepFixed();
  rt.StepFixed();
  rt.StepFixed();
  EXPECT_EQ(receiver->attacks, 1);
  ctrl->UsePowerUp();
  EXPECT_EQ(receiver->powerUps, 1);
  rt.DestroyImmediate(owner);
  // The controller reports null once the receiver is gone, so a late event has no effect instead
  // of reaching a dead object.
  EXPECT_EQ(ctrl->animatorController(), nullptr);
  ctrl->Attack();
}

TEST_F(AnimatorControllerTest, PositionEventsMoveTheObjectLocally) {
  GameObject* parent = rt.CreateObject("Parent");
  // With the parent at (10, 10), a write to the world position instead of the local one would give
  // different numbers.
  parent->transform().SetPosition({10, 10, 0});
  go->transform().SetParent(&parent->transform(), false);
  // The depth of 3 is there to be lost, as ChangeLocalPosition sets z to 0 along with x and y.
  go->transform().SetLocalPosition({0, 0, 3});
  anim->Play("Slide");
  rt.StepFixed();
  EXPECT_EQ(go->transform().localPosition(), Vec3(1.5f, -2, 0));
  rt.StepFixed();
  rt.StepFixed();
  // The second event changes y alone, so x keeps the 1.5 from the first.
  EXPECT_EQ(go->transform().localPosition(), Vec3(1.5f, 4, 0));
  ctrl->ChangeLocalPositionX(-3);
  EXPECT_EQ(go->transform().localPosition(), Vec3(-3, 4, 0));
}

TEST_F(AnimatorControllerTest, PositionTextSplitsAtCommasAndIgnoresMalformedText) {
  struct Case {
    const char* text;
    Vec3 expected;
  };
  // The order of the rows matters. "4,5,6" moves the object to (4, 5), ignoring the third number,
  // and each malformed text after it must leave the object there. "(3)" is read as -3, but "(1,2)"
  // is split at the comma first, and "(1" and "2)" are not numbers.
  const Case cases[] = {
      {"1.5,-2", {1.5f, -2, 0}},
      {"1,5", {1, 5, 0}},  // the comma separates the coordinates; it is never a decimal point
      {" +2.25 , (3) ", {2.25f, -3, 0}},
      {"1e1,2.5E-1", {10, 0.25f, 0}},
      {"4,5,6", {4, 5, 0}},
      {"3", {4, 5, 0}},
      {"a,b", {4, 5, 0}},
      {"1,", {4, 5, 0}},
      {",2", {4, 5, 0}},
      {"", {4, 5, 0}},
      {"1.2.3,4", {4, 5, 0}},
      {"1e999,0", {4, 5, 0}},
      {"(1,2)", {4, 5, 0}},
  };
  for (const Case& c : cases) {
    ctrl->ChangeLocalPosition(c.text);
    EXPECT_EQ(go->transform().localPosition(), c.expected) << '"' << c.text << '"';
  }
}

TEST(NumberText, PermissiveParseFollowsTheGivenFormatNotTheProcessLocale) {
  game::NumberFormat comma;  // a comma-decimal device with "." forced as the decimal point
  comma.numberDecimalSeparator = ",";
  comma.groupSeparator = ".";
  comma.currencySymbol = "€";
  game::NumberFormat spaced;
  spaced.numberDecimalSeparator = ",";
  spaced.groupSeparator = " ";
  spaced.currencySymbol = "$";
  struct Case {
    const game::NumberFormat* format;
    const char* text;
    std::optional<float> expected;
  };
  // A point is always accepted as the decimal point, and the format adds its own separators to
  // that. A sign may come before or after the number and brackets mean negative, but "--1" and an
  // unclosed bracket give no value.
  const Case cases[] = {
      {&comma, "1.5", 1.5f},           // "." wins over the grouping "." of the same device
      {&comma, "1,5", 1.5f},           // the device's own decimal point is still read
      {&comma, "-0.25", -0.25f},
      {&comma, "0.25-", -0.25f},
      {&comma, "(2.5)", -2.5f},
      {&comma, "€ 3.5", 3.5f},
      {&comma, "3.5 €", 3.5f},
      {&comma, "€3,5", std::nullopt},  // after a currency symbol only "." is a decimal point
      {&comma, "1.5.5", std::nullopt},
      {&comma, "--1", std::nullopt},
      {&comma, "(1", std::nullopt},
      {&comma, "1)", std::nullopt},
      {&comma, "e5", std::nullopt},
      {&comma, "5e", std::nullopt},
      {&comma, "nan", std::nullopt},
      {&comma, "", std::nullopt},
      {&comma, ".", std::nullopt},
      {&spaced, "1 000.5", 1000.5f},
      {&spaced, " 12 ", 12.f},
      {&spaced, "$-7", -7.f},
      {&spaced, "1e-2", 0.01f},
  };
  for (const Case& c : cases) {
    std::optional<float> got = game::ParseNumber(c.text, *c.format);
    EXPECT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    // The value is compared only when both sides have one, so a mismatch is reported above without
    // reading an empty optional.
    if (got && c.expected) {
      EXPECT_FLOAT_EQ(*got, *c.expected) << '"' << c.text << '"';
    }
  }
}

// A comma-decimal C locale: an installed one, else one built from the system's locale
// sources into the build folder. Empty when neither is possible.
std::string CommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "es_ES.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      // Testing a name with setlocale also switches the whole process to it, so the C locale is
      // restored before the name is returned.
      std::setlocale(LC_ALL, "C");
      return name;
    }
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(GAME_BUILD_DIR) / "test-locales";
  // A locale built by an earlier run is used again.
  if (!fs::exists(dir / "de_DE.UTF-8")) {
    fs::create_directories(dir);
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // An error status counts as failure only if the locale folder was not written, so a run that
    // complains but still produces it is accepted.
    if (std::system(cmd.c_str()) != 0 && !fs::exists(dir / "de_DE.UTF-8")) return {};
  }
  // LOCPATH tells the C library where to look, so it must be set before the setlocale call. It
  // stays set on success because the caller has yet to switch to the locale, and the caller
  // removes it afterwards.
  setenv("LOCPATH", dir.c_str(), 1);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return {};
  std::setlocale(LC_ALL, "C");
  return "de_DE.UTF-8";
}

TEST_F(AnimatorControllerTest, DotIsTheDecimalPointUnderACommaDecimalLocale) {
  std::string name = CommaLocale();
  if (name.empty()) GTEST_SKIP() << "no comma-decimal locale available";
  ASSERT_TRUE(std::setlocale(LC_ALL, name.c_str()));
  // This confirms that the locale is really in force. strtof stops at the point and returns 1, so
  // code relying on it would fail the checks below.
  EXPECT_EQ(std::strtof("1.5", nullptr), 1.0f) << "the locale should read 1.5 as 1";
  ctrl->ChangeLocalPosition("1.5,-2");
  Vec3 moved = go->transform().localPosition();
  ctrl->ChangeLocalPosition("1,5");
  Vec3 second = go->transform().localPosition();
  std::string decimalPoint = ctrl->cultureInfo ? ctrl->cultureInfo->numberDecimalSeparator : "";
  // The locale belongs to the whole process, so results are collected first and the C locale is
  // restored before they are checked.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(moved, Vec3(1.5f, -2, 0));
  EXPECT_EQ(second, Vec3(1, 5, 0));
  // The controller was created before the locale changed, so the comma shows that the format was
  // read afterwards. The point still worked as the decimal point.
  EXPECT_EQ(decimalPoint, ",");
}

TEST(SpriteAnimatorController, SelectsDataByIdentifierAndOnlyKeepsTime) {
  Runtime rt;
  rt.fixedStepMode = true;
  rt.time.fixedDeltaTime = 0.1f;
  GameObject* go = rt.CreateObject("Sprite");
  auto* s = go->AddComponent<game::SpriteAnimatorController>();
  game::AnimationData run;
  run.animationId = AnimationId::Run;
  run.spritesData.push_back({});
  s->animations = {run};
  // The index lies outside the single sprite in the data, and it must still be 3 after five steps
  // because only time advances.
  s->index = 3;
  s->PlayAnimation(AnimationId::Run);
  ASSERT_TRUE(s->currentAnimationData);
  EXPECT_EQ(s->currentAnimationData->spritesData.size(), 1u);
  EXPECT_EQ(s->currentAnimationData->spritesData[0].duration, 0.1f);
  for (int i = 0; i < 5; ++i) rt.StepFixed();
  EXPECT_GT(s->time, 0);
  EXPECT_EQ(s->index, 3);
  // No entry exists for Dash, so the current data is cleared instead of staying on Run, and time
  // then stands still.
  s->PlayAnimation(AnimationId::Dash);
  EXPECT_FALSE(s->currentAnimationData);
  float t = s->time;
  rt.StepFixed();
  EXPECT_EQ(s->time, t);
  EXPECT_EQ((game::VectorAnimation{2, 3}.ToVector2()), Vec2(2, 3));
}

}  // namespace
