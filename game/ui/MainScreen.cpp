/*
 * Runs the title page from its fade-in to the load of a level. Awake picks currentLevel from the
 * save and prepares that scene; ContinueGame and InitGame both end in _Leave, which fades out and
 * loads whatever currentLevel then holds. Three fields guard the choices: active (the page accepts
 * input), _dialog (a question is open) and _leaving (a load is on its way). Exit and start over go
 * through _Ask, which locks the page until the question is answered.
 */
#include "game/ui/MainScreen.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneHelper.h"
#include "game/flow/SceneIds.h"
#include "game/persistence/SaveSystem.h"
#include "game/ranking/RankingView.h"
#include "game/ui/DialogUI.h"
#include "game/ui/Focus.h"
#include "game/ui/OnClickCall.h"
#include "game/ui/OptionsScreen.h"
#include "game/ui/ScreenAudio.h"

namespace game {

void MainScreen::Awake() {
  // The title has nothing to steer: the touch joystick and buttons wait for the first level.
  if (engine::Input* input = engine::Input::Current()) input->SetTouchShown(false);
  ScreenAudio::PlayMusic(music);
  // If the save cannot be read, the page falls back to the first level and looks as it does
  // without a saved game.
  try {
    currentLevel = SaveSystem::LoadCurrentScene();
  } catch (const std::exception& e) {
    engine::Log::Error("MainScreen: the saved scene cannot be read: ", e.what());
    currentLevel = SceneId::Level01;
  }
  if (canvasFadeEffect) canvasFadeEffect->Hide();
  // While the title shows, the level the play button leads to is read ahead.
  gameObject()->runtime().PrepareScene(SceneName(currentLevel));
  // Level01 stands for nothing to continue: a save that is still in the first level shows no
  // "Continue" text and no restart button.
  const bool saved = currentLevel != SceneId::Level01;
  if (saved && gameButtonText) gameButtonText->text = "Continue";
  if (restartGameButton) restartGameButton->SetActive(saved);
  if (GameManager* gm = GameManager::instance(); gm && versionGameText) versionGameText->text = "v " + gm->GetVerstionGame();
  StartRoutine(_FadeInAndFocus());
  active = true;
}

// Undoes what Awake did to the touch controls, so they are back for the scene that follows.
void MainScreen::OnDestroy() {
  if (engine::Input* input = engine::Input::Current()) input->SetTouchShown(true);
}

engine::Routine MainScreen::_FadeInAndFocus() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  _shown = true;
  // The fade takes time, and the player may have chosen something meanwhile: focus is set only if
  // the page is still active and no question is open, or it would be pulled away from the dialog.
  if (active && !_dialog) FocusPage(gameObject(), newGameButton ? newGameButton->GetComponent<engine::Button>() : nullptr);
}

// Each frame the page is on top, it either records which control has the focus or, if the focus is
// elsewhere, puts it back on the recorded one. It stays out of the way during the fade-in, a
// question and the leave.
void MainScreen::Update() {
  // Back from a page opened over the title (the leaderboard), the focus returns to where it was.
  if (!_shown || !active || _leaving || _dialog || !PageIsOnTop(gameObject())) return;
  if (PageHasFocus(gameObject())) {
    if (engine::UISystem* ui = engine::UISystem::Current()) _lastFocus = ui->selected();
    return;
  }
  FocusPage(gameObject(), _lastFocus.Get());
}

// Clearing active turns away a second press and the other choices during the fade-out;
// currentLevel stays as Awake set it.
void MainScreen::ContinueGame() {
  if (!active || _leaving) return;
  if (newGameButton) newGameButton->SetActive(false);
  if (exitGameButton) exitGameButton->SetActive(false);
  active = false;
  StartRoutine(_Leave());
  ScreenAudio::PlaySfx(clickSfx);
}

void MainScreen::NewGame() { ContinueGame(); }

void MainScreen::InitGame() {
  // Unlike the other choices this one does not look at `active`; the leave guard keeps it
  // from starting a second load after a continue.
  if (_leaving) return;
  if (exitGameButton) exitGameButton->SetActive(false);
  // A slot that cannot be cleared is only logged, and the new game starts all the same.
  try {
    SaveSystem::DeleteSaveGame(SlotId::Slot0);
  } catch (const std::exception& e) {
    engine::Log::Error("MainScreen: slot 0 cannot be cleared: ", e.what());
  }
  active = false;
  // Must be set before _Leave reaches its load, because that reads currentLevel after the fade;
  // otherwise the old saved level would open.
  currentLevel = SceneId::Level01;
  StartRoutine(_Leave());
  ScreenAudio::PlaySfx(clickSfx);
}

// The flag goes up before the first wait, so the guards elsewhere hold for the whole fade. Nothing
// here lowers it again: the page is expected to go with the scene.
engine::Routine MainScreen::_Leave() {
  _leaving = true;
  _SetInteractable(false);
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(currentLevel);
}

void MainScreen::ShowLeaderboard() {
  if (!active) return;
  ScreenAudio::PlaySfx(clickSfx);
  RankingView::Open();
}

void MainScreen::ShowOptions() {
  if (!active || _dialog || _leaving) return;
  ScreenAudio::PlaySfx(clickSfx);
  OptionsScreen::Open();
}

void MainScreen::ExitGame() {
  if (!active || _dialog) return;
  ScreenAudio::PlaySfx(clickSfx);
  engine::Ref<MainScreen> self(this);
  // Yes does not close the question; it clears active, so the other choices are refused while the
  // program quits.
  _Ask("Exit Game", "Do you want to exit?", exitGameButton, [self] {
    if (!self) return;
    if (self->newGameButton) self->newGameButton->SetActive(false);
    self->active = false;
    engine::Platform::Quit();
  });
}

void MainScreen::StartOver() {
  if (!active || _dialog || _leaving) return;
  ScreenAudio::PlaySfx(clickSfx);
  engine::Ref<MainScreen> self(this);
  // Starting over deletes the saved game, which no one gets back: ask first.
  _Ask("Start Over", "Start a new game? The saved game will be lost.", restartGameButton, [self] {
    if (!self) return;
    // The question is closed and forgotten before InitGame, so the page no longer counts as asking
    // when the leave begins.
    if (DialogUI* d = self->_dialog.Get()) d->HideDialog();
    self->_dialog.Reset();
    self->InitGame();
  });
}

// Shows a yes/no question over the title. No and Cancel share close, which unlocks the page and
// returns the focus to focusBack, the button that asked. The yes callback replaces close
// altogether, so it must deal with the dialog itself. If no dialog can be built nothing is locked
// and nothing happens.
void MainScreen::_Ask(const std::string& title, const std::string& message, engine::Ref<engine::GameObject> focusBack,
                      std::function<void()> yes) {
  DialogUI* dialog = DialogUI::Builder();
  if (!dialog) return;
  // Set before the dialog shows: ExitGame, StartOver and ShowOptions test it, so a second question
  // cannot open over this one.
  _dialog = dialog;
  _SetInteractable(false);
  engine::Ref<MainScreen> self(this);
  auto close = [self, focusBack] {
    if (!self) return;
    if (DialogUI* d = self->_dialog.Get()) d->HideDialog();
    self->_dialog.Reset();
    // If the page has gone inactive while the question was up, it stays locked and the focus is
    // left alone.
    if (self->active) {
      self->_SetInteractable(true);
      FocusPage(self->gameObject(), focusBack ? focusBack->GetComponent<engine::Button>() : nullptr);
    }
  };
  dialog->SetMessage(message)
      ->SetTitle(title)
      ->SetPositiveButton("Yes", std::move(yes))
      ->SetNegativeButton("No", close)
      ->SetCancelButton(close)
      ->ShowDialog();
}

// Locks or unlocks the whole page through the fade effect's canvas group; without an effect or a
// group, only the flags hold input back.
void MainScreen::_SetInteractable(bool on) {
  if (canvasFadeEffect)
    if (auto* group = canvasFadeEffect->canvasGroup.Get()) group->interactable = on;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MainScreen, "MainScreen",
  r.Field("newGameButton", &game::MainScreen::newGameButton);
  r.Field("exitGameButton", &game::MainScreen::exitGameButton);
  r.Field("versionGameText", &game::MainScreen::versionGameText);
  r.Field("gameButtonText", &game::MainScreen::gameButtonText);
  r.Field("music", &game::MainScreen::music);
  r.Field("clickSfx", &game::MainScreen::clickSfx);
  r.Field("currentLevel", &game::MainScreen::currentLevel);
  r.Field("canvasFadeEffect", &game::MainScreen::canvasFadeEffect);
  r.Field("active", &game::MainScreen::active);
  r.Field("restartGameButton", &game::MainScreen::restartGameButton);)

namespace {
using game::BindAction;
using game::MainScreen;
// The lambda runs during static initialization, so the actions are bound by name before any title
// page exists; the returned value only gives the constant something to hold.
const bool kActions = [] {
  BindAction<MainScreen, &MainScreen::ContinueGame>("ContinueGame");
  BindAction<MainScreen, &MainScreen::NewGame>("NewGame");
  BindAction<MainScreen, &MainScreen::InitGame>("InitGame");
  BindAction<MainScreen, &MainScreen::ShowLeaderboard>("ShowLeaderboard");
  BindAction<MainScreen, &MainScreen::ExitGame>("ExitGame");
  BindAction<MainScreen, &MainScreen::ShowOptions>("ShowOptions");
  BindAction<MainScreen, &MainScreen::StartOver>("StartOver");
  return true;
}();
}  // namespace
