// Which page keys and pads talk to, on the game's own templates: the in-play HUD never takes a
// Submit (Space is attack and confirm at once), a page over the title keeps the title from
// answering and leaves on Cancel, and the pause page's rows move left and right.
#include "UiTestParts.h"

#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/ranking/RankingView.h"
#include "game/ui/Focus.h"
#include "game/ui/HUD.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PauseScreen.h"

using namespace game;
using ui_test::UiFixture;

namespace {

struct PageInputTest : UiFixture {
  engine::Button* ButtonAt(engine::GameObject* root, const char* path) {
    engine::Transform* t = root->transform().Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
  }
  // Holds the buttons together for one frame, then lets them go.
  void PressTogether(std::initializer_list<const char*> buttons) {
    for (const char* b : buttons) input->SetButton(b, true);
    rt.StepFixed();
    for (const char* b : buttons) input->SetButton(b, false);
    rt.StepFixed();
  }
  void Tilt(const char* axis, float value) {
    input->SetAxis(axis, value);
    rt.StepFixed();
    input->SetAxis(axis, 0);
    rt.StepFixed();
  }
};

TEST_F(PageInputTest, AttackAndConfirmOnOneFrameInPlayLeaveTheGameInPlay) {
  HUD* hud = HUD::instance();
  ASSERT_NE(hud, nullptr);
  GameManager* gm = GameManager::instance();
  gm->gameState = GameState::InGame;
  // Walking moves the keyboard focus when there is a page to move it on.
  input->SetAxis("Horizontal", 1);
  Frames(30);
  input->SetAxis("Horizontal", 0);
  Frames(2);
  PressTogether({"Fire1", "Submit"});
  EXPECT_FALSE(PauseScreen::IsOpen());
  EXPECT_EQ(gm->gameState, GameState::InGame);
  EXPECT_EQ(rt.time.timeScale, 1);
  EXPECT_EQ(ui->selected(), nullptr) << "nothing in play holds the focus";

  // The pause button still answers a click.
  engine::Button* pause = ButtonAt(hud->gameObject(), "PauseButton");
  ASSERT_NE(pause, nullptr);
  engine::Vec2 at;
  ASSERT_TRUE(engine::ButtonScreenCentre(pause, at));
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    input->HandleEvent(e);
    rt.StepFixed();
  }
  EXPECT_TRUE(PauseScreen::IsOpen());
}

TEST_F(PageInputTest, LeaderboardLeavesOnCancelAndTheTitleUnderItIgnoresKeys) {
  auto* title = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(input->touch().shown) << "the touch joystick and buttons wait for the first level";
  Seconds(1);
  engine::Button* leaderboard = ButtonAt(title->gameObject(), "Menu/LeaderboardButton");
  ASSERT_NE(leaderboard, nullptr);
  leaderboard->Select();
  Frames(1);
  Press("Submit");
  RankingView* ranking = rt.FindObjectOfType<RankingView>();
  ASSERT_NE(ranking, nullptr);
  ASSERT_TRUE(ranking->gameObject()->activeSelf());
  Frames(2);
  EXPECT_EQ(ui->selected(), ranking->closeButton.Get()) << "the page on top has the focus";

  Tilt("Vertical", -1);
  EXPECT_EQ(ui->selected(), ranking->closeButton.Get()) << "the focus stays on the page on top";
  // A focus left on the title from before must not reach it either.
  ButtonAt(title->gameObject(), "Menu/ExitButton")->Select();
  Press("Submit");
  EXPECT_EQ(title->openDialog(), nullptr) << "the hidden title answered the keys";
  EXPECT_FALSE(title->leaving());
  EXPECT_TRUE(ranking->gameObject()->activeSelf());

  Press("Cancel");
  EXPECT_FALSE(ranking->gameObject()->activeSelf());
  Frames(2);
  EXPECT_EQ(ui->selected(), leaderboard) << "the focus is back where the player left it";
  EXPECT_TRUE(PageIsOnTop(title->gameObject()));
  rt.Destroy(title->gameObject());
  rt.StepFixed();
  EXPECT_TRUE(input->touch().shown);
}

TEST_F(PageInputTest, PauseRowsMoveToTheirNeighbourNotToResume) {
  GameManager::instance()->gameState = GameState::InGame;
  PauseScreen* page = PauseScreen::Open();
  ASSERT_NE(page, nullptr);
  Seconds(0.5f);
  struct Case {
    const char* from;
    const char* axis;
    float value;
    const char* to;
  };
  const Case cases[] = {
      {"Panel/Music/Down", "Horizontal", 1, "Panel/Music/Up"},
      {"Panel/Music/Up", "Horizontal", -1, "Panel/Music/Down"},
      {"Panel/Music/Down", "Vertical", -1, "Panel/Effects/Down"},
      {"Panel/Effects/Up", "Vertical", 1, "Panel/Music/Up"},
      {"Panel/ResumeButton", "Vertical", -1, "Panel/Music/Down"},
  };
  for (const Case& c : cases) {
    engine::Button* from = ButtonAt(page->gameObject(), c.from);
    engine::Button* to = ButtonAt(page->gameObject(), c.to);
    ASSERT_TRUE(from && to) << c.from << " / " << c.to;
    from->Select();
    Tilt(c.axis, c.value);
    EXPECT_EQ(ui->selected(), to) << c.from << " " << c.axis << " " << c.value;
  }
}

}  // namespace
