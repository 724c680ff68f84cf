// Preparing a scene ahead of its load: pieces run from the second frame after the request,
// never while a load is under way, end with any load, and leave the files that the scene's
// templates and tilesets name in their caches, so the load reads nothing of them again.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct SoundProbe : Component {
  ENGINE_CLASS(SoundProbe)
  AudioClipHandle clip;
  std::vector<AudioClipHandle> clips;
  int count = 0;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(SoundProbe, "Test.SoundProbe", r.Field("clip", &SoundProbe::clip);
                          r.Field("clips", &SoundProbe::clips); r.Field("count", &SoundProbe::count);)

namespace {

// A plan of `pieces` preparation steps that counts them.
struct CountingPlan : ScenePlan {
  int pieces = 0;
  int* steps = nullptr;
  bool Build(Runtime&, Scene&, std::string*) override { return true; }
  bool PrepareStep(Runtime&) override {
    if (*steps >= pieces) return false;
    ++*steps;
    return true;
  }
};

struct Planner {
  int plans = 0, steps = 0;
  ScenePlanner Make() {
    return [this](const std::string& name, std::string* error) -> std::unique_ptr<ScenePlan> {
      if (name == "Missing") {
        *error = "no such scene";
        return nullptr;
      }
      ++plans;
      auto p = std::make_unique<CountingPlan>();
      p->name = name;
      p->pieces = 5;
      p->steps = &steps;
      return p;
    };
  }
};

TEST(PrepareScene, RunsFromTheSecondFrameWhileNoLoadIsUnderWayAndEndsWithAnyLoad) {
  Runtime rt;
  rt.fixedStepMode = true;
  Planner planner;
  rt.SetScenePlanner(planner.Make());
  ASSERT_TRUE(rt.LoadScene("Title"));
  const int titlePlans = planner.plans;

  rt.PrepareScene("Next");
  rt.StepFixed();  // the frame the request lands on pays nothing
  EXPECT_EQ(planner.plans, titlePlans);
  rt.StepFixed();
  EXPECT_EQ(planner.plans, titlePlans + 1);
  EXPECT_EQ(planner.steps, 0);  // planning is a piece of its own
  for (int i = 0; i < 10; ++i) rt.StepFixed();
  EXPECT_EQ(planner.steps, 5);  // every piece, once
  EXPECT_EQ(planner.plans, titlePlans + 1);

  // A load ends the preparation under way.
  planner.steps = 0;
  rt.PrepareScene("Next");
  rt.StepFixed();
  rt.StepFixed();
  ASSERT_TRUE(rt.LoadScene("Title"));
  for (int i = 0; i < 5; ++i) rt.StepFixed();
  EXPECT_EQ(planner.steps, 0);

  // Nothing is prepared while an asynchronous load is under way, nor after it.
  rt.PrepareScene("Next");
  auto op = rt.LoadSceneAsync("Title");
  for (int i = 0; i < 5; ++i) rt.StepFixed();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(planner.steps, 0);

  // A scene that cannot be planned is left for its load to report.
  LogCapture log;
  const int before = planner.plans;
  rt.PrepareScene("Missing");
  for (int i = 0; i < 5; ++i) rt.StepFixed();
  EXPECT_EQ(planner.plans, before);
  EXPECT_TRUE(log.lines().empty());
}

// A content folder whose scene has a tileset image and places a template naming sounds itself, in
// a list and through a nested template; the sounds are copies of one of the game's.
class PrepareContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "sounds");
    for (const char* name : {"prep_a.wav", "prep_b.wav", "prep_c.wav"})
      fs::copy_file(std::string(GAME_CONTENT_DIR) + "/sounds/hit.wav", folder / ("sounds/" + std::string(name)));
    Write("templates/Test/Noisy.json",
          R"({"components": [{"type": "Test.SoundProbe", "fields": {"clip": "sounds/prep_a.wav",
                                                                    "clips": ["sounds/prep_b.wav"], "count": 2}}],
              "children": [{"name": "Inner", "template": "Test/Quiet"}]})");
    Write("templates/Test/Quiet.json",
          R"({"components": [{"type": "Test.SoundProbe", "fields": {"clip": "sounds/prep_c.wav"}}]})");
    fs::create_directories(folder / "tiles");
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(image, (folder / "tiles/prep.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(image);
    Write("tiles/prep.tsj", R"({"type": "tileset", "name": "prep", "tilewidth": 16, "tileheight": 16, "tilecount": 2,
                               "columns": 2, "image": "prep.png", "imagewidth": 32, "imageheight": 16})");
    Write("scenes/Next.tmj",
          R"({"type": "map", "orientation": "orthogonal", "renderorder": "right-down", "width": 4, "height": 4,
              "tilewidth": 16, "tileheight": 16, "infinite": false,
              "tilesets": [{"firstgid": 1, "source": "../tiles/prep.tsj"}],
              "layers": [{"type": "tilelayer", "name": "Ground", "id": 2, "width": 4, "height": 4, "visible": true,
                          "opacity": 1, "x": 0, "y": 0, "data": [1,2,1,2, 2,1,2,1, 1,2,1,2, 2,1,2,1]},
                         {"type": "objectgroup", "name": "Objects", "id": 1, "visible": true, "opacity": 1,
                          "x": 0, "y": 0, "objects": [{"id": 1, "name": "Noisy", "type": "Test/Noisy",
                                                        "x": 16, "y": 16, "width": 0, "height": 0,
                                                        "rotation": 0, "visible": true}]}]})");
    Content::SetRoot(folder.path());
    Content::Install(rt);
    rt.fixedStepMode = true;
    rt.CreateScene("Title");
  }
  void TearDown() override {
    Content::ClearCaches();
    Content::SetRoot(GAME_CONTENT_DIR);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((fs::path(folder.path()) / rel).parent_path());
    std::ofstream(folder / rel) << text;
  }
  void RemoveFiles() {
    for (const char* name : {"sounds/prep_a.wav", "sounds/prep_b.wav", "sounds/prep_c.wav", "tiles/prep.png"})
      fs::remove(folder / name);
  }

  test_support::TempFolder folder{"prepare"};
  Runtime rt;
};

TEST_F(PrepareContentTest, TheFilesItsTilesetsAndTemplatesNameAreReadBeforeTheLoad) {
  rt.PrepareScene("Next");
  for (int i = 0; i < 20; ++i) rt.StepFixed();
  RemoveFiles();  // the load finds them where the preparation left them

  std::string error;
  ASSERT_TRUE(rt.LoadScene("Next", &error)) << error;
  GameObject* noisy = rt.Find("Noisy");
  ASSERT_NE(noisy, nullptr);
  auto* probe = noisy->GetComponent<SoundProbe>();
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->clip);
  EXPECT_EQ(probe->clip->name, "sounds/prep_a.wav");
  ASSERT_EQ(probe->clips.size(), 1u);
  EXPECT_EQ(probe->clips[0], AudioClip::Load("sounds/prep_b.wav"));
  EXPECT_EQ(probe->count, 2);
  GameObject* inner = rt.Find("Inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(inner->GetComponent<SoundProbe>()->clip);
  EXPECT_EQ(inner->GetComponent<SoundProbe>()->clip->name, "sounds/prep_c.wav");
}

// Without the preparation the same load needs the files.
TEST_F(PrepareContentTest, WithoutPreparingTheLoadNeedsTheFiles) {
  for (int i = 0; i < 20; ++i) rt.StepFixed();
  RemoveFiles();
  LogCapture log;
  std::string error;
  EXPECT_FALSE(rt.LoadScene("Next", &error));
  EXPECT_NE(error.find("prep.png"), std::string::npos) << error;
}

}  // namespace
