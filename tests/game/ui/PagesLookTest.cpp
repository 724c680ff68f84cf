// Draws the title scene and every page headless and keeps the frames in the build folder
// (ui-screens/*.png) for a look; each frame must show the page's own colours where its
// layout puts them.
#include <filesystem>
#include "BuildPaths.h"
#include <functional>

#include "UiTestParts.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/flow/GameManager.h"
#include "game/ui/DialogUI.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/HUD.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/WinGameScreen.h"

using namespace game;

namespace {

// Renders the real UI into a headless window, saves each frame as a PNG and counts pixels near
// known colours inside fixed rectangles. SetUp builds the window and then the render system on top
// of it; a test fills the runtime, steps it until the page has faded in, saves, and only then
// counts. The checks are thresholds rather than exact images, so small changes of font or layout
// pass while a missing element fails.
struct PagesLookTest : ui_test::UiFixture {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::RenderSystem> render;
  void SetUp() override {
    std::string error;
    window = engine::Window::Create({.headless = true}, &error);
    ASSERT_NE(window, nullptr) << error;
    render = std::make_unique<engine::RenderSystem>(rt, window.get());
    std::filesystem::create_directories(Folder());
  }
  void TearDown() override {
    // The render system was given a raw pointer to the window, so it must go first. Both resets
    // also work on null, as when SetUp stopped early.
    render.reset();
    window.reset();
  }
  static std::string Folder() { return std::string(GAME_BUILD_DIR) + "/ui-screens"; }
  void Camera() {
    engine::GameObject* go = rt.CreateObject("Main Camera");
    go->tag = "MainCamera";
    // As bytes this green is about (46, 89, 41), too far from the gold, focus and red tones for
    // bare background to be counted.
    go->AddComponent<engine::Camera>()->backgroundColor = {0.18f, 0.35f, 0.16f, 1};
  }
  void Save(const std::string& name) {
    std::string error;
    EXPECT_TRUE(window->SaveScreenshot(Folder() + "/" + name + ".png", &error)) << error;
  }
  // Pixels in a logical rectangle whose colour is near `c`.
  int Near(SDL_Rect r, SDL_Color c, int tolerance = 40) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        SDL_Color p = window->ReadPixel(x, y);
        // Each channel is compared on its own and a match adds 1. For gold at tolerance 40 that
        // accepts red from 202, green 153 to 233 and blue 38 to 118.
        n += std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
      }
    return n;
  }
  // Gold and focus differ by only 13, 24 and 27, so each also matches the other at the tolerances
  // used here; the rectangle decides which element is being measured.
  static constexpr SDL_Color kGold{242, 193, 78, 255};
  static constexpr SDL_Color kFocus{255, 217, 51, 255};
};

TEST_F(PagesLookTest, TitleScene) {
  ASSERT_TRUE(rt.LoadScene("MainScreen"));
  Frames(90);
  Save("title");
  EXPECT_GT(Near({180, 40, 600, 90}, kGold), 500) << "the gold title at the top";
  EXPECT_GT(Near({300, 250, 360, 200}, kFocus, 30), 20) << "the focused button's frame";
  // Leaving out the first letter matches both "Error" and "error".
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

TEST_F(PagesLookTest, HudInPlay) {
  Camera();
  HUD* hud = HUD::instance();
  GameManager::instance()->gameState = GameState::InGame;
  hud->UpdateHearts(3);
  hud->UpdateCoinsText(42);
  hud->UpdateScoreText(1250);
  hud->UpdateSwordsText(3);
  hud->UpdateHeroLevel(2);
  hud->UpdateKeyImage(KeyId::Key01, nullptr);
  hud->OnNewSceneLoaded();
  hud->ShowLevelText("Nivel01");
  Frames(50);
  Save("hud");
  EXPECT_GT(Near({800, 10, 150, 50}, kGold), 30) << "the coin counter at the top right";
  EXPECT_GT(Near({300, 70, 360, 60}, kGold), 100) << "the level name";
}

TEST_F(PagesLookTest, Pages) {
  Camera();
  struct Shot {
    const char* name;
    std::function<engine::GameObject*()> open;
    float seconds;
  };
  GameManager::instance();
  const Shot shots[] = {
      {"loading", [&] { auto* p = LoadingScreen::instance(); p->StartShowScreen(); return p->gameObject(); }, 1},
      {"gameover", [&] { auto* p = GameOverScreen::instance(); p->ShowScreen(); return p->gameObject(); }, 1.5f},
      {"win", [&] { auto* p = WinGameScreen::instance(); p->ShowScreen(); return p->gameObject(); }, 1.5f},
      {"pause", [&] { return PauseScreen::Open()->gameObject(); }, 0.5f},
      {"dialog", [&] {
         return DialogUI::Builder()->SetMessage("Do you want to exit?")->SetTitle("Exit Game")
             ->SetPositiveButton("Yes", {})->SetNegativeButton("No", {})->ShowDialog()->gameObject();
       }, 0.5f},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    engine::GameObject* page = s.open();
    ASSERT_NE(page, nullptr);
    Seconds(s.seconds);
    Save(s.name);
    // Titles are gold or red, so the sum lets one threshold serve all the pages. The greens, 193
    // and 74, are more than 80 apart, so no pixel counts twice.
    EXPECT_GT(Near({0, 0, 960, 540}, kGold) + Near({0, 0, 960, 540}, {224, 74, 58, 255}), 200) << "the page's title colours";
    // The old page must be gone before the next shot, or its title would count for the new one.
    rt.Destroy(page);
    Frames(2);
  }
}

}  // namespace
