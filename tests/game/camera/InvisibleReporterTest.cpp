// The visibility reporter: who hears an object come into view and leave it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/camera/InvisibleReporter.h"
#include "game/flow/Reporters.h"

namespace {

using namespace engine;
using namespace game;

// Each entry starts with the name of the object the listener sits on, so one shared log shows both
// who was told and in which order. The log pointer must be set before the first report, as
// MakeListener does.
struct Listener : Component, InvisibleReport {
  ENGINE_CLASS(Listener)
  std::vector<std::string>* log = nullptr;
  void OnVisible() override { log->push_back(gameObject()->name + " visible"); }
  void OnInvisible() override { log->push_back(gameObject()->name + " invisible"); }
};

struct ReporterTest : ::testing::Test {
  Runtime rt;
  RenderSystem render{rt};
  std::vector<std::string> log;
  GameObject* sprite = nullptr;
  InvisibleReporter* reporter = nullptr;

  ReporterTest() {
    rt.fixedStepMode = true;
    GameObject* cam = rt.CreateObject("Cam");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    sprite = rt.CreateObject("Sprite");
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32), "plain");
    s->rect = {0, 0, 10, 10};
    s->pixelsPerUnit = 10;
    sprite->AddComponent<SpriteRenderer>()->sprite = s;
    // The camera looks at the origin with a half-height of 5 and the sprite is one unit wide, so
    // 40 units sideways is far outside the picture.
    sprite->transform().SetPosition({40, 0, 0});  // out of view
    reporter = sprite->AddComponent<InvisibleReporter>();
    // This step runs before a test sets any target, so nothing reported during it can reach the
    // log.
    rt.StepFixed();
  }
  GameObject* MakeListener(const std::string& name) {
    GameObject* go = rt.CreateObject(name);
    go->AddComponent<Listener>()->log = &log;
    return go;
  }
  // Each position gets its own step: with both moves before one step the sprite would end where it
  // began and no change would show. It finishes out of view, so a test can call it again.
  void InAndOut() {
    sprite->transform().SetPosition({0, 0, 0});
    rt.StepFixed();
    sprite->transform().SetPosition({40, 0, 0});
    rt.StepFixed();
  }
};

TEST_F(ReporterTest, BothTargetsHearTheSpriteComeIntoViewAndLeaveIt) {
  reporter->targetReport = MakeListener("Body");
  reporter->targetReportSecondary = MakeListener("Spawner");
  InAndOut();
  EXPECT_EQ(log, (std::vector<std::string>{"Body visible", "Spawner visible", "Body invisible", "Spawner invisible"}));
}

// The second target hears of the entry only while a first target is set, but it hears of the exit
// either way.
TEST_F(ReporterTest, WithoutItsFirstTargetOnlyLeavingTheViewIsReported) {
  reporter->targetReportSecondary = MakeListener("Spawner");
  InAndOut();
  EXPECT_EQ(log, std::vector<std::string>{"Spawner invisible"});
}

TEST_F(ReporterTest, SwitchedOffItReportsNothingAndATargetWithoutAListenerIsSkipped) {
  reporter->targetReport = MakeListener("Body");
  reporter->Desactivate();
  InAndOut();
  EXPECT_TRUE(log.empty());

  reporter->Activate();
  // Unlike an unset first target, an object without a listener still lets the second target hear
  // the sprite come into view.
  reporter->targetReport = rt.CreateObject("Rock");  // nothing listens there
  reporter->targetReportSecondary = MakeListener("Spawner");
  InAndOut();
  EXPECT_EQ(log, (std::vector<std::string>{"Spawner visible", "Spawner invisible"}));
}

}  // namespace
