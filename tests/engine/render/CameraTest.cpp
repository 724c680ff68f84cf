/*
 * Checks how a camera maps points between world, viewport and screen, which camera counts as the
 * main one, how two cameras share a window, and when visibility callbacks arrive. The first three
 * tests use the fixture's runtime and camera, and a frame is drawn only where pixels are read
 * back. The last builds its own runtime and render system without a window, moves one object about
 * and reads the callbacks from a string log.
 */
#include "RenderFixture.h"

#include "engine/core/Layers.h"

namespace rendertest {

TEST_F(RenderFixture, ViewportConversionsRoundTrip) {
  camera->transform().SetPosition({3, -2, -10});
  camera->rect = {0.5f, 0, 0.5f, 1};  // right half: 50 x 100 pixels, 5 x 10 world units
  struct Case {
    Vec3 world, viewport, screen;
  };
  // The view is centred on (3, -2) and reaches 2.5 units sideways and 5 up and down. So world x
  // 0.5 = 3 - 2.5 is viewport x 0, and screen x 50, because the rect starts halfway across 100
  // pixels. The z of 10 is the distance from the camera at z -10.
  const Case cases[] = {
      {{3, -2, 0}, {0.5f, 0.5f, 10}, {75, 50, 10}},
      {{0.5f, -7, 0}, {0, 0, 10}, {50, 0, 10}},
      {{5.5f, 3, 0}, {1, 1, 10}, {100, 100, 10}},
  };
  for (const Case& c : cases) {
    Vec3 v = camera->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-5);
    EXPECT_NEAR(v.y, c.viewport.y, 1e-5);
    EXPECT_NEAR(v.z, c.viewport.z, 1e-5);
    Vec3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-4);
    EXPECT_NEAR(s.y, c.screen.y, 1e-4);
    Vec3 back = camera->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    Vec3 w = camera->ViewportToWorldPoint(c.viewport);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
  }
}

TEST_F(RenderFixture, MainCameraIsTheFirstEnabledTaggedOne) {
  GameObject* other = rt.CreateObject("Other");
  auto* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  // An enabled camera without the tag is no fallback: with the tagged one disabled there is no
  // main camera.
  EXPECT_EQ(Camera::main(), nullptr);
  other->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), second);
}

TEST_F(RenderFixture, TwoCamerasDrawTheirOwnViewportsAndLayers) {
  // Left half: the main camera sees only the default layer; right half: a second camera,
  // drawn later, sees only layer 5 and clears to green.
  camera->rect = {0, 0, 0.5f, 1};
  camera->cullingMask = 1u << 0;
  GameObject* go = rt.CreateObject("Second");
  go->transform().SetPosition({0, 0, -10});
  auto* cam2 = go->AddComponent<Camera>();
  cam2->rect = {0.5f, 0, 0.5f, 1};
  cam2->depth = 1;
  cam2->cullingMask = 1u << 5;
  cam2->backgroundColor = {0, 1, 0, 1};
  AddSprite("OnDefault", {0, 0, 0}, MakeSprite(kRed, kRed));
  // Both sprites sit at the same point in front of both cameras, so only the culling masks decide
  // which one each half shows.
  AddSprite("OnFive", {0, 0, 0}, MakeSprite(kBlue, kBlue))->gameObject()->SetLayer(5);
  Frame();
  EXPECT_TRUE(Near(window->ReadPixel(25, 50), kRed));   // centre of the left viewport
  EXPECT_TRUE(Near(window->ReadPixel(75, 50), kBlue));  // centre of the right viewport
  // These two pixels lie away from the sprites and show the clear colours: each camera may clear
  // only its own rect.
  EXPECT_TRUE(Near(window->ReadPixel(95, 10), kGreen));
  EXPECT_TRUE(Near(window->ReadPixel(5, 10), {0, 0, 0, 255}));
  EXPECT_EQ(render->lastFrame().cameras, 2);
}

class VisibilityProbe : public Component {
 public:
  // Not owned. It must be set before the first callback, because the handlers use it unchecked.
  std::vector<std::string>* log = nullptr;
  void OnBecameVisible() override { log->push_back(name() + " visible"); }
  void OnBecameInvisible() override { log->push_back(name() + " invisible"); }
};

TEST(Visibility, ReportedWithoutAWindowAsObjectsEnterAndLeaveEveryView) {
  Runtime rt;
  RenderSystem render(rt);
  GameObject* camGo = rt.CreateObject("Cam");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<Camera>();  // 960 x 540 screen: sees 17.8 x 10 units
  cam->orthographicSize = 5;
  std::vector<std::string> log;
  GameObject* go = rt.CreateObject("Bat");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite(kRed, kRed);
  go->AddComponent<VisibilityProbe>()->log = &log;
  go->transform().SetPosition({0, 0, 0});
  rt.Step(1.f / 60);
  EXPECT_EQ(log, std::vector<std::string>{"Bat visible"});
  rt.Step(1.f / 60);
  EXPECT_EQ(log.size(), 1u) << "no repeat while it stays in view";
  go->transform().SetPosition({9.3f, 0, 0});  // bounds 8.8..9.8 still overlap the edge at 8.89
  rt.Step(1.f / 60);
  EXPECT_EQ(log.size(), 1u);
  // The bounds now start at about 19.5, well past the view's edge at 8.89.
  go->transform().SetPosition({20, 0, 0});
  rt.Step(1.f / 60);
  EXPECT_EQ(log.back(), "Bat invisible");
  // A second camera looking there makes it visible again; culling masks count.
  GameObject* cam2Go = rt.CreateObject("Cam2");
  cam2Go->transform().SetPosition({20, 0, -10});
  auto* cam2 = cam2Go->AddComponent<Camera>();
  // The object is at the centre of this camera's view, but an empty mask draws no layer, so the
  // log must stay at two entries.
  cam2->cullingMask = 0;
  rt.Step(1.f / 60);
  EXPECT_EQ(log.size(), 2u);
  cam2->cullingMask = ~0u;
  rt.Step(1.f / 60);
  EXPECT_EQ(log.back(), "Bat visible");
  // Disabling the renderer counts as leaving view, which gives the fourth and last entry.
  sr->SetEnabled(false);
  rt.Step(1.f / 60);
  EXPECT_EQ(log.back(), "Bat invisible");
  EXPECT_EQ(log.size(), 4u);
}

}  // namespace rendertest
