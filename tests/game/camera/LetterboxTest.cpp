// Letterboxing: the camera's picture keeps its shape on windows of any shape, with a black
// camera behind for the bars, and follows the window when it changes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/camera/Letterbox.h"
#include "support/GameTestWorld.h"

namespace {

using namespace engine;
using namespace game;

struct AspectUtilityTest : ::testing::Test, test_support::GameTestWorld {
  Camera* camera = nullptr;

  AspectUtilityTest() : GameTestWorld({.contentRoot = "", .physics = false, .input = false}) {}
  // The screen size is static and outlives the fixture, so it is put back for the tests that run
  // after this one.
  ~AspectUtilityTest() override { Screen::Set(960, 540); }

  // The object stays inactive while it is built, so the window size, the camera and the wanted
  // ratio are all in place when the component wakes and fits the picture.
  AspectUtility* Make(int w, int h, float wanted) {
    Screen::Set(w, h);
    GameObject* go = rt.CreateObject("MainCamera");
    go->tag = "MainCamera";
    go->SetActive(false);
    camera = go->AddComponent<Camera>();
    auto* a = go->AddComponent<AspectUtility>();
    a->wantedAspectRatio = wanted;
    go->SetActive(true);
    return a;
  }
  // Counting by name finds a second bar camera that the single backgroundCam handle would not
  // show.
  int BackgroundCams() const {
    int n = 0;
    for (Camera* c : Camera::allCameras()) n += c->gameObject()->name == "BackgroundCam" ? 1 : 0;
    return n;
  }
};

TEST_F(AspectUtilityTest, WideTallAndExactWindowsGetBarsWhereTheyDifferAndAFullPictureOtherwise) {
  struct Case {
    int w, h;
    float wanted;
    ViewportRect rect;
    int pixelX, pixelY, pixelW, pixelH;
    bool bars;
    const char* what;
  };
  // The picture shrinks along one axis and is centred. 1920x1080 is 1.778 wide, so 4:3 takes 1.333
  // / 1.778 = 0.75 of the width and leaves 0.125, or 240 pixels, on each side. 800x800 takes 1 /
  // 1.778 = 0.5625 of the height, 450 pixels, with 175 below. In the last case 1.337 and 1.333
  // share their first two decimals, which counts as equal.
  const Case cases[] = {
      {1920, 1080, 4.f / 3, {0.125f, 0, 0.75f, 1}, 240, 0, 1440, 1080, true, "wide: bars left and right"},
      {800, 800, 16.f / 9, {0, 0.21875f, 1, 0.5625f}, 0, 175, 800, 450, true, "tall: bars above and below"},
      {960, 540, 16.f / 9, {0, 0, 1, 1}, 0, 0, 960, 540, false, "exact"},
      {1337, 1000, 1.333333f, {0, 0, 1, 1}, 0, 0, 1337, 1000, false, "equal to the hundredth"},
  };
  for (const Case& k : cases) {
    AspectUtility* a = Make(k.w, k.h, k.wanted);
    EXPECT_NEAR(camera->rect.x, k.rect.x, 1e-4f) << k.what;
    EXPECT_NEAR(camera->rect.y, k.rect.y, 1e-4f) << k.what;
    EXPECT_NEAR(camera->rect.width, k.rect.width, 1e-4f) << k.what;
    EXPECT_NEAR(camera->rect.height, k.rect.height, 1e-4f) << k.what;
    EXPECT_EQ(AspectUtility::xOffset(), k.pixelX) << k.what;
    EXPECT_EQ(AspectUtility::yOffset(), k.pixelY) << k.what;
    EXPECT_EQ(AspectUtility::screenWidth(), k.pixelW) << k.what;
    EXPECT_EQ(AspectUtility::screenHeight(), k.pixelH) << k.what;
    EXPECT_EQ(BackgroundCams(), k.bars ? 1 : 0) << k.what;
    if (k.bars) {
      Camera* bg = AspectUtility::backgroundCam.Get();
      ASSERT_NE(bg, nullptr);
      EXPECT_EQ(Camera::allCameras().front(), bg) << "drawn first";
      // An empty mask draws no objects, so this camera adds only its black clear, which the main
      // picture then covers except at the bars.
      EXPECT_EQ(bg->cullingMask, 0u);
      EXPECT_EQ(bg->backgroundColor, (Color{0, 0, 0, 1}));
    }
    rt.Destroy(a->gameObject());
    // The bar camera is an object of its own and would otherwise be counted in the next case.
    if (Camera* bg = AspectUtility::backgroundCam.Get()) rt.Destroy(bg->gameObject());
    Frames(1);
  }
}

TEST_F(AspectUtilityTest, ResizingTheWindowRefitsThePictureAndDropsTheBarsWhenTheShapeMatches) {
  Make(960, 540, 16.f / 9);
  EXPECT_EQ(BackgroundCams(), 0);
  // 1200x540 is 2.222 wide, so the width becomes 1.778 / 2.222 = 0.8. At 720x540, 1.333 wide, the
  // height becomes 1.333 / 1.778 = 0.75 and the bars change sides.
  Screen::Set(1200, 540);
  Frames(1);
  EXPECT_NEAR(camera->rect.width, 0.8f, 1e-4f);
  EXPECT_EQ(BackgroundCams(), 1);
  Screen::Set(720, 540);
  Frames(1);
  EXPECT_NEAR(camera->rect.height, 0.75f, 1e-4f);
  EXPECT_EQ(BackgroundCams(), 1) << "one background camera, kept";
  Screen::Set(1920, 1080);
  Frames(2);
  EXPECT_EQ(camera->rect.width, 1);
  EXPECT_EQ(camera->rect.height, 1);
  EXPECT_EQ(BackgroundCams(), 0);
}

// The picture covers x 240 to 1680 and y 0 to 1080. mousePosition subtracts its corner, 300 - 240
// = 60, and keeps z. guiMousePosition stays in window pixels and only clamps, so 100 becomes 240
// and 1800 becomes 1680.
TEST_F(AspectUtilityTest, PointersAreTakenRelativeToThePictureAndHeldInsideItForTheInterface) {
  Make(1920, 1080, 4.f / 3);
  EXPECT_EQ(AspectUtility::mousePosition({300, 50, 2}), (Vec3{60, 50, 2}));
  EXPECT_EQ(AspectUtility::guiMousePosition({100, 2000}), (Vec2{240, 1080}));
  EXPECT_EQ(AspectUtility::guiMousePosition({1800, -5}), (Vec2{1680, 0}));
}

TEST_F(AspectUtilityTest, WithoutAnyCameraItReportsAndChangesNothing) {
  // The camera handle is static, so one left from earlier use is cleared first. The object is
  // active, so the message is already logged when AddComponent returns.
  AspectUtility::cam = nullptr;
  GameObject* go = rt.CreateObject("Lone");
  go->AddComponent<AspectUtility>();
  EXPECT_EQ(log.Count("No camera available"), 1);
  EXPECT_EQ(AspectUtility::cam.Get(), nullptr);
  Frames(1);
  EXPECT_EQ(BackgroundCams(), 0);
}

}  // namespace
