// The pages' sequences on the game's own templates: the game-over counter and its
// advertisement break, the restart accepted once, the title page's label and its guard
// against double starts, the win page's texts and continue, and the loading page's bar.
#include <optional>

#include "UiTestParts.h"

#include "engine/core/StateDump.h"
#include "engine/platform/Platform.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneHelper.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/DialogUI.h"
#include "game/ui/GameOverScreen.h"
#include "game/ui/LevelResults.h"
#include "game/ui/LoadErrorPage.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/WinGameScreen.h"

using namespace game;
using ui_test::UiFixture;

namespace {

using ScreensTest = UiFixture;

// Walks the pages through their sequences in simulated time and checks text, fade, focus and saved
// state at each stage. Loads are watched through SceneHelper: its count of running routines shows
// whether repeated presses started more than one, and GetSceneToLoad shows which scene was chosen.
// Pages accept actions only while active, so tests wait for that before pressing, and hold a Ref
// where the page destroys itself. The save slot, the death counter and the quit request outlive a
// page, so tests set or clear them where a result depends on them. Alpha gives -1 for a missing
// fade, which no check for 0 or 1 accepts.
float Alpha(CanvasFadeEffect* f) { return f && f->canvasGroup ? f->canvasGroup->alpha : -1; }

TEST_F(ScreensTest, GameOverShowsAtOnceTwiceThenTakesAnAdvertisementBreakThenCountsAgain) {
  GameManager* gm = GameManager::instance();
  ASSERT_NE(gm, nullptr);
  for (int death = 1; death <= 4; ++death) {
    SCOPED_TRACE("death " + std::to_string(death));
    GameOverScreen* screen = GameOverScreen::instance();
    ASSERT_NE(screen, nullptr);
    // The advertisement counts keep growing through the loop, so each death is judged by its
    // difference from this start.
    const int adsBefore = ads().interstitialCount + ads().rewardedCount;
    screen->ShowScreen();
    // The counter goes 1, 2, 0, 1 over the four deaths; the wrap to 0 marks the advertisement
    // break.
    EXPECT_EQ(GameOverScreen::deathCounter, death == 3 ? 0 : death % 3);
    rt.StepFixed();
    if (death == 3) {
      // 1.9 s and then 0.2 s more straddle the two-second wait: nothing may be shown before it,
      // and exactly one advertisement after it.
      Seconds(1.9f);
      EXPECT_EQ(Alpha(screen->canvasFadeEffect.Get()), 0) << "the page waits for the advertisement";
      EXPECT_EQ(ads().interstitialCount + ads().rewardedCount, adsBefore);
      Seconds(0.2f);
      EXPECT_EQ(ads().interstitialCount + ads().rewardedCount, adsBefore + 1) << "one advertisement after 2 s";
    } else {
      EXPECT_GT(Alpha(screen->canvasFadeEffect.Get()), 0) << "the page fades in at once";
    }
    ASSERT_TRUE(StepUntil([&] { return screen->active; }, 5));
    // The saved total does not wrap with the counter: at the fourth death it is 4 while
    // deathCounter is 1.
    EXPECT_EQ(SaveSystem::LoadDeathsNumber(), death);
    EXPECT_EQ(ads().interstitialCount + ads().rewardedCount, adsBefore + (death == 3 ? 1 : 0));
    // Destroying the page makes the next instance() build a fresh one, while the static counter
    // carries on.
    rt.Destroy(screen->gameObject());
    rt.StepFixed();
  }
}

TEST_F(ScreensTest, TheAdvertisementDrawPicksInterstitialOrRewardedByTheSeed) {
  // The seeded draw decides; both outcomes end with the page shown.
  int interstitials = 0, rewarded = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    rt.random.Seed(seed);
    // Starting at 2 makes this the third death, so every pass of the loop reaches the
    // advertisement break.
    GameOverScreen::deathCounter = 2;
    GameOverScreen* screen = GameOverScreen::instance();
    const int i0 = ads().interstitialCount, r0 = ads().rewardedCount;
    screen->ShowScreen();
    ASSERT_TRUE(StepUntil([&] { return screen->active; }, 5)) << seed;
    interstitials += ads().interstitialCount - i0;
    rewarded += ads().rewardedCount - r0;
    rt.Destroy(screen->gameObject());
    rt.StepFixed();
  }
  // One advertisement per seed makes 12 in all; the two checks below need both kinds to turn up
  // among the fixed seeds.
  EXPECT_EQ(interstitials + rewarded, 12);
  EXPECT_GT(interstitials, 0);
  EXPECT_GT(rewarded, 0);
}

TEST_F(ScreensTest, RestartIsRefusedUntilThePageIsUpAndAcceptedOnce) {
  GameManager* gm = GameManager::instance();
  SceneHelper* helper = SceneHelper::instance();
  ASSERT_NE(helper, nullptr);
  GameOverScreen* screen = GameOverScreen::instance();
  screen->ShowScreen();
  screen->RestartGame();
  // A few frames give a wrongly accepted restart time to show itself before the flag is checked.
  Frames(5);
  EXPECT_FALSE(GameManager::isRestarting) << "still fading in";
  ASSERT_TRUE(StepUntil([&] { return screen->active; }, 5));
  engine::Ref<GameOverScreen> ref(screen);
  screen->RestartGame();
  // The first call has already cleared active, so this one is dropped.
  screen->RestartGame();
  EXPECT_FALSE(screen->active);
  ASSERT_TRUE(StepUntil([&] { return !ref; }, 5)) << "the page goes once it has faded out";
  EXPECT_TRUE(GameManager::isRestarting);
  // A second accepted call would show up here as a second routine.
  EXPECT_EQ(helper->RunningRoutineCount(), 1u) << "one reload";
  (void)gm;
}

TEST_F(ScreensTest, TitleButtonReadsContinueOnlyWithASavedSceneOtherThanTheFirst) {
  const std::pair<std::optional<SceneId>, std::string> cases[] = {
      {std::nullopt, "New Game"}, {SceneId::Level01, "New Game"}, {SceneId::Level07, "Continue"}};
  for (auto& [saved, label] : cases) {
    // The page reads the save when it is made, so the slot is emptied first; otherwise the
    // previous case would decide this label.
    SaveSystem::DeleteSaveGame(SlotId::Slot0);
    if (saved) SaveSystem::SaveCurrentScene(*saved);
    auto* page = Make<MainScreen>("UI/Screens/MainScreen");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->gameButtonText->text, label);
    EXPECT_EQ(page->versionGameText->text, "v 1.0");
    // Starting over is offered only when there is progress to lose.
    EXPECT_EQ(page->restartGameButton->activeSelf(), label == "Continue");
    // A limit just above 0 leaves room for a first small step of the fade.
    EXPECT_LT(Alpha(page->canvasFadeEffect.Get()), 0.1f) << "it starts transparent and fades in";
    Seconds(1);
    EXPECT_EQ(Alpha(page->canvasFadeEffect.Get()), 1);
    EXPECT_EQ(ui->selected(), page->newGameButton->GetComponent<engine::Button>()) << "keyboard focus on the game button";
    rt.Destroy(page->gameObject());
    rt.StepFixed();
  }
}

TEST_F(ScreensTest, TitleStartsOneLoadHoweverOftenItsButtonsArePressed) {
  SaveSystem::SaveCurrentScene(SceneId::Level07);
  auto* page = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(page, nullptr);
  SceneHelper* helper = SceneHelper::instance();
  Seconds(1);
  page->ContinueGame();
  // The first call claimed the page, so this and the two calls after it must do nothing, though
  // they ask for different things.
  page->NewGame();
  page->InitGame();
  page->ContinueGame();
  EXPECT_FALSE(page->newGameButton->activeSelf());
  EXPECT_FALSE(page->exitGameButton->activeSelf());
  // Had InitGame been accepted, the slot would read Level01, as the next test shows.
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level07) << "the new game never started";
  // The load does not start with the press but after the page has faded, hence the wait.
  ASSERT_TRUE(StepUntil([&] { return helper->RunningRoutineCount() > 0; }, 3));
  EXPECT_EQ(helper->RunningRoutineCount(), 1u);
  EXPECT_EQ(helper->GetSceneToLoad(), SceneId::Level07);
  // A press that comes while the load is already running must not add a second one.
  page->InitGame();
  Frames(3);
  EXPECT_EQ(helper->RunningRoutineCount(), 1u);
}

TEST_F(ScreensTest, StartingOverClearsTheSlotAndLoadsTheFirstLevel) {
  SaveSystem::SaveCurrentScene(SceneId::Level07);
  auto* page = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(page, nullptr);
  SceneHelper* helper = SceneHelper::instance();
  Seconds(1);
  page->InitGame();
  // The slot changes inside InitGame itself, before any load has begun.
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level01);
  page->ContinueGame();
  ASSERT_TRUE(StepUntil([&] { return helper->RunningRoutineCount() > 0; }, 3));
  EXPECT_EQ(helper->GetSceneToLoad(), SceneId::Level01);
  EXPECT_EQ(helper->RunningRoutineCount(), 1u);
}

TEST_F(ScreensTest, StartOverAsksBeforeTheSaveIsDeletedAndNoKeepsIt) {
  SaveSystem::SaveCurrentScene(SceneId::Level03);
  auto* page = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(page, nullptr);
  SceneHelper* helper = SceneHelper::instance();
  Seconds(1);
  engine::Button* startOver = page->restartGameButton->GetComponent<engine::Button>();
  ASSERT_NE(startOver, nullptr);
  startOver->Click();
  ASSERT_NE(page->openDialog(), nullptr);
  EXPECT_EQ(page->openDialog()->titleText->text, "Start Over");
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level03) << "nothing is deleted before the answer";
  // The dialog needs a couple of frames to take over the input before Cancel is pressed.
  Frames(2);
  Press("Cancel");
  EXPECT_EQ(page->openDialog(), nullptr);
  // The closing dialog must fade out before the focus returns to the button that opened it.
  Seconds(0.5f);
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level03);
  EXPECT_EQ(ui->selected(), startOver) << "the focus is back on the button";

  startOver->Click();
  // Answers through the handler directly; the save is reset within the call, so the next line
  // needs no step.
  page->openDialog()->OnPositiveButtonClick();
  EXPECT_EQ(SaveSystem::LoadCurrentScene(), SceneId::Level01);
  ASSERT_TRUE(StepUntil([&] { return helper->RunningRoutineCount() > 0; }, 3));
  EXPECT_EQ(helper->GetSceneToLoad(), SceneId::Level01);
}

// Level07 has no map: the title has faded out by the time the load fails, so a page must say so.
TEST_F(ScreensTest, ALevelThatFailsToLoadFromTheTitleShowsTheLogLineAndLeadsBackToTheTitle) {
  SaveSystem::SaveCurrentScene(SceneId::Level07);
  auto* page = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(page, nullptr);
  SceneHelper* helper = SceneHelper::instance();
  Seconds(1);
  page->ContinueGame();
  DialogUI* error = nullptr;
  // The assignment inside the condition keeps the dialog that ended the wait, so error is not null
  // once this assertion passes.
  ASSERT_TRUE(StepUntil([&] { return (error = rt.FindObjectOfType<DialogUI>()) != nullptr; }, 5));
  EXPECT_EQ(error->titleText->text, LoadErrorPage::kTitle);
  EXPECT_NE(error->messageText->text.find("scene 'Level07' could not be loaded"), std::string::npos)
      << error->messageText->text;
  // Looks for the whole message in the log, so a page that rephrased the line would fail.
  EXPECT_TRUE(log.Contains(error->messageText->text)) << "the page shows the log's own line";
  EXPECT_EQ(error->positiveButtonText->text, LoadErrorPage::kBack);
  Seconds(0.5f);
  EXPECT_EQ(ui->selected(), error->positiveButton.Get());
  Press("Submit");
  ASSERT_TRUE(StepUntil([&] { return helper->GetSceneToLoad() == SceneId::MainScreen; }, 2));
  // The failed load's routine must have ended by now, or it would be counted beside the one
  // returning to the title.
  EXPECT_EQ(helper->RunningRoutineCount(), 1u);
  ASSERT_TRUE(StepUntil([&] { return helper->RunningRoutineCount() == 0; }, 5));
  EXPECT_EQ(SceneHelper::GetCurrentSceneId(), SceneId::MainScreen);
  EXPECT_TRUE(StepUntil([&] { return rt.FindObjectsOfType<LoadingScreen>().empty(); }, 3))
      << "with no hero to place, the loading page still goes";
}

TEST_F(ScreensTest, ExitAsksFirstAndNoGivesThePageBack) {
  auto* page = Make<MainScreen>("UI/Screens/MainScreen");
  ASSERT_NE(page, nullptr);
  Seconds(1);
  page->ExitGame();
  DialogUI* dialog = page->openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->titleText->text, "Exit Game");
  EXPECT_EQ(dialog->messageText->text, "Do you want to exit?");
  EXPECT_EQ(dialog->positiveButtonText->text, "Yes");
  EXPECT_EQ(dialog->negativeButtonText->text, "No");
  Frames(2);
  EXPECT_EQ(ui->selected(), dialog->negativeButton.Get()) << "the safe answer has the focus";
  EXPECT_FALSE(page->newGameButton->GetComponent<engine::Button>()->IsInteractable()) << "the dialog is modal";
  Press("Submit");
  // openDialog() is null as soon as the answer is given, but the dialog object lives on while it
  // fades; the search after half a second checks that it is really gone.
  EXPECT_EQ(page->openDialog(), nullptr);
  EXPECT_TRUE(page->active);
  EXPECT_FALSE(engine::Platform::QuitRequested());
  Seconds(0.5f);
  EXPECT_TRUE(rt.FindObjectsOfType<DialogUI>().empty());
  EXPECT_TRUE(page->newGameButton->GetComponent<engine::Button>()->IsInteractable());

  page->ExitGame();
  page->openDialog()->OnPositiveButtonClick();
  EXPECT_TRUE(engine::Platform::QuitRequested());
  EXPECT_FALSE(page->active);
  // The quit request is process-wide and would still be set in the tests that follow.
  engine::Platform::ClearQuitRequest();
}

// Stands in for a level manager, so the win page can be tested without loading a level. The page
// reaches it through ILevelResults. The two counts differ, so swapped labels would be noticed.
struct FakeLevel : engine::Component, ILevelResults {
  ENGINE_CLASS(FakeLevel)
 public:
  int LevelCoins() const override { return 12; }
  int LevelKilledEnemies() const override { return 7; }
  std::string GetRank() override { return "B"; }
};

TEST_F(ScreensTest, WinPageShowsTheLevelsCountersAndContinuesOnce) {
  WinGameScreen* win = WinGameScreen::instance();
  ASSERT_NE(win, nullptr);
  // Shown once with no level in the scene and again after one is added, so the second call must
  // read the results afresh.
  win->ShowScreen();
  EXPECT_EQ(win->rankText->text, "RANK -") << "no level manager: no rank";
  rt.CreateObject("Level")->AddComponent<FakeLevel>();
  win->ShowScreen();
  EXPECT_EQ(win->coinsText->text, "x12");
  EXPECT_EQ(win->killedEnemiesText->text, "x7");
  EXPECT_EQ(win->rankText->text, "RANK B");
  Seconds(1.2f);
  EXPECT_EQ(ui->selected(), win->continueButton.Get());

  SceneHelper* helper = SceneHelper::instance();
  engine::Ref<WinGameScreen> ref(win);
  // Submit presses the focused continue button; the direct call after it is the repeat that must
  // be ignored while the page fades out.
  Press("Submit");
  win->ContinueGame();
  EXPECT_EQ(helper->RunningRoutineCount(), 1u);
  EXPECT_EQ(helper->GetSceneToLoad(), SceneId::Level01);
  ASSERT_TRUE(StepUntil([&] { return !ref; }, 3));
}

TEST_F(ScreensTest, LoadingPageCoversFollowsTheLoadAndGoes) {
  LoadingScreen* loading = LoadingScreen::instance();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(Alpha(loading->canvasFadeEffect.Get()), 0);
  engine::RoutineHandle shown = loading->StartShowScreen();
  // The page counts as an open screen from the moment its fade starts, before it is opaque.
  EXPECT_EQ(engine::StateDump::Capture(rt)["ui"]["screens"], nlohmann::ordered_json::array({"LoadingScreen"}));
  ASSERT_TRUE(StepUntil([&] { return !shown.IsRunning(); }, 2));
  EXPECT_EQ(Alpha(loading->canvasFadeEffect.Get()), 1);
  // An operation made by hand replaces a real load, so the test sets the progress itself.
  auto op = std::make_shared<engine::AsyncOperation>();
  loading->TrackLoad(op);
  loading->OnLoadSceneStart();
  const float started = loading->progress();
  op->progress = 0.9f;
  EXPECT_GT(loading->progress(), started) << "the bar follows the load";
  Seconds(1);
  // The drawn bar gets a second to catch up with progress(), and the tolerance covers what is left
  // of the gap.
  EXPECT_NEAR(loading->progressBar->fillAmount, loading->progress(), 0.02f);
  loading->OnNewSceneLoaded();
  engine::Ref<LoadingScreen> ref(loading);
  loading->StartHideScreen();
  // Hiding reports a full bar at once, although the operation was left at 0.9.
  EXPECT_FLOAT_EQ(loading->progress(), 1);
  ASSERT_TRUE(StepUntil([&] { return !ref; }, 2));
  LoadingScreen* fresh = LoadingScreen::instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, loading);
  // The new page starts from 0 and keeps nothing of the finished load.
  EXPECT_FLOAT_EQ(fresh->progress(), 0);
}

}  // namespace
