// The dialog builder's order rules and buttons, and the pause page stopping game time while
// it answers on real time.
#include "UiTestParts.h"
#include "engine/audio/Mixer.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/DialogUI.h"
#include "game/ui/GameOptions.h"
#include "game/ui/PauseScreen.h"

using namespace game;
using ui_test::UiFixture;

namespace {

using DialogTest = UiFixture;

// An empty handle counts as not shown. Only the button's own flag is read, so the answer holds
// even while the container around it is still hidden.
bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }

TEST_F(DialogTest, BuilderTakesTheFirstChildAsContainerAndKeepsItHidden) {
  DialogUI* d = DialogUI::Builder();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->container);
  EXPECT_EQ(d->container->transform().parent(), &d->transform());
  EXPECT_FALSE(d->container->activeSelf());
  EXPECT_EQ(d->GetComponent<engine::Canvas>()->sortingLayerName, "DialogUI");
  d->ShowDialog();
  EXPECT_TRUE(d->container->activeSelf());
}

TEST_F(DialogTest, MessageMustComeBeforeTheButtons) {
  int yes = 0;
  // Both buttons are set before the message, so neither is shown, though the label is already
  // filled in.
  DialogUI* late = DialogUI::Builder()->SetPositiveButton("Yes", [&] { ++yes; })->SetNegativeButton("No", {})->SetMessage("Sure?");
  EXPECT_FALSE(Shown(late->positiveButton));
  EXPECT_FALSE(Shown(late->negativeButton));
  EXPECT_EQ(late->positiveButtonText->text, "Yes") << "the label is set, the button stays hidden";

  DialogUI* right = DialogUI::Builder()->SetMessage("Sure?")->SetTitle("Question")->SetPositiveButton("Yes", [&] { ++yes; });
  EXPECT_TRUE(Shown(right->positiveButton));
  EXPECT_FALSE(Shown(right->negativeButton)) << "only the buttons that were set";
  right->OnPositiveButtonClick();
  right->OnNegativeButtonClick();  // no handler: nothing
  // One call in all: the handler given to the first dialog never ran, and the negative click had
  // none to run.
  EXPECT_EQ(yes, 1);
}

// Each setter logs its text once under each prefix. These letters have no translation, so the same
// letter is expected after both.
TEST_F(DialogTest, EveryTextSetterLogsTheTextTwice) {
  DialogUI::Builder()->SetMessage("m")->SetTitle("t")->SetPositiveButton("p", {})->SetNegativeButton("n", {});
  for (const char* s : {"m", "t", "p", "n"}) {
    EXPECT_EQ(log.Count(std::string("ORIGINAL ") + s), 1) << s;
    EXPECT_EQ(log.Count(std::string("TRASLATED ") + s), 1) << s;
  }
}

TEST_F(DialogTest, CancelRunsItsHandlerOrElseHidesTheDialog) {
  int cancelled = 0;
  DialogUI* withHandler = DialogUI::Builder()->SetMessage("a")->SetCancelButton([&] { ++cancelled; })->ShowDialog();
  // The handle turns empty when the dialog is destroyed, which a plain pointer could not tell.
  engine::Ref<DialogUI> kept(withHandler);
  Press("Cancel");
  EXPECT_EQ(cancelled, 1);
  Seconds(1);
  EXPECT_TRUE(kept) << "a cancel handler decides for itself";
  // Removed by hand, since its handler keeps it open, and one frame is stepped so that the next
  // Cancel meets only the second dialog.
  rt.Destroy(withHandler->gameObject());
  rt.StepFixed();

  engine::Ref<DialogUI> plain(DialogUI::Builder()->SetMessage("b")->ShowDialog());
  Seconds(0.5f);
  Press("Cancel");
  ASSERT_TRUE(StepUntil([&] { return !plain; }, 2)) << "faded out and destroyed";
}

using PauseTest = UiFixture;

TEST_F(PauseTest, PauseStopsGameTimeAndResumeGivesItBack) {
  // The page is never handed this mixer, yet its volume buttons are expected to reach it.
  engine::Mixer mixer;
  GameManager* gm = GameManager::instance();
  gm->gameState = GameState::InGame;
  PauseScreen* page = PauseScreen::Open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(PauseScreen::Open(), page) << "one page at a time";
  EXPECT_EQ(rt.time.timeScale, 0);
  const double gameTime = rt.time.time;
  // With the time scale at 0 these frames leave game time where it was, so a fade that ran on game
  // time would never finish.
  Seconds(0.5f);
  EXPECT_EQ(rt.time.time, gameTime);
  EXPECT_EQ(page->canvasFadeEffect->canvasGroup->alpha, 1) << "the page fades in on real time";
  EXPECT_EQ(ui->selected(), page->resumeButton.Get());

  // Each press moves the volume by a tenth: two down from full give 0.8, and one up at full stays
  // at 1.
  page->MusicDown();
  page->MusicDown();
  page->EffectsUp();
  EXPECT_FLOAT_EQ(GameOptions::MusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(GameOptions::EffectsVolume(), 1.f) << "clamped";
  EXPECT_FLOAT_EQ(mixer.groupVolume(engine::AudioGroup::Music), 0.8f);
  EXPECT_EQ(page->musicVolumeText->text, "80%");
  EXPECT_FLOAT_EQ(page->musicBar->fillAmount, 0.8f);
  // Eight presses bring 0.8 down to 0; the other seven check that it goes no lower.
  for (int i = 0; i < 15; ++i) page->MusicDown();
  EXPECT_FLOAT_EQ(GameOptions::MusicVolume(), 0.f);

  engine::Ref<PauseScreen> ref(page);
  // The button that opens the page in play also closes it.
  Press("Pause");
  ASSERT_TRUE(StepUntil([&] { return !ref; }, 2));
  EXPECT_EQ(rt.time.timeScale, 1);
  EXPECT_FALSE(PauseScreen::IsOpen());
  Seconds(0.5f);
  EXPECT_GT(rt.time.time, gameTime);
}

TEST_F(PauseTest, QuitToTitleGivesTimeBackAndLoadsTheTitleOnce) {
  PauseScreen* page = PauseScreen::Open();
  Seconds(0.5f);
  page->QuitToTitle();
  // The second quit and the resume arrive while the page is already leaving and must change
  // nothing, so the helper ends up with a single load running.
  page->QuitToTitle();
  page->Resume();
  SceneHelper* helper = SceneHelper::instance();
  ASSERT_TRUE(StepUntil([&] { return !PauseScreen::IsOpen(); }, 2));
  // Quitting has to restore the time scale too, or the title would start with game time stopped.
  EXPECT_EQ(rt.time.timeScale, 1);
  EXPECT_EQ(helper->RunningRoutineCount(), 1u);
  EXPECT_EQ(helper->GetSceneToLoad(), SceneId::MainScreen);
}

}  // namespace
