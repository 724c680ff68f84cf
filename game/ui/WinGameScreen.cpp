/*
 * Runs the win page from its fade-in to the restart of the game. Awake sets up the hero artwork
 * and hides the page, ShowScreen starts the fade-in and fills in the run's totals, and
 * ContinueGame requests the first level, fades the page out and destroys its object. The steps
 * that wait for a fade are coroutines started with StartRoutine.
 */
#include "game/ui/WinGameScreen.h"

#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"
#include "game/flow/SceneHelper.h"
#include "game/ui/Focus.h"
#include "game/ui/HeroArtwork.h"
#include "game/ui/LevelResults.h"
#include "game/ui/OnClickCall.h"

namespace game {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// source files initialise their globals.
engine::Ref<WinGameScreen>& Cache() {
  static engine::Ref<WinGameScreen> cache;
  return cache;
}
}  // namespace

WinGameScreen* WinGameScreen::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "UI/Screens/WinGameScreen"});
}

void WinGameScreen::Awake() {
  SelectHeroArtwork(tumboSprite.Get(), aliceSprite.Get());
  if (canvasFadeEffect) canvasFadeEffect->Hide();
}

void WinGameScreen::ShowScreen() {
  StartRoutine(_FadeInAndFocus());
  // Without linked level results the page still opens, reading "x0", "x0" and "RANK -".
  ILevelResults* level = ServiceLink<ILevelResults>::Get();
  // The game is won once, at the campaign's end: the page sums up the whole run.
  if (coinsText) coinsText->text = "x" + std::to_string(level ? level->RunCoins() : 0);
  if (killedEnemiesText) killedEnemiesText->text = "x" + std::to_string(level ? level->RunKilledEnemies() : 0);
  if (rankText) rankText->text = "RANK " + (level ? level->GetRunRank() : std::string("-"));
}

engine::Routine WinGameScreen::_FadeInAndFocus() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  FocusPage(gameObject(), continueButton.Get());
}

void WinGameScreen::ContinueGame() {
  // The load sequence does not guard against a second start: the page does.
  if (_continuing) return;
  // Never set back to false: the page is used once and HideScreen destroys it.
  _continuing = true;
  if (canvasFadeEffect)
    if (auto* group = canvasFadeEffect->canvasGroup.Get()) group->interactable = false;
  StartRoutine(_ContinueGame());
}

engine::Routine WinGameScreen::_ContinueGame() {
  // The load is requested before the fade-out begins; without a helper the page still fades and
  // goes away.
  if (SceneHelper* helper = SceneHelper::instance()) helper->LoadScene(SceneId::Level01);
  co_await HideScreen();
}

engine::Routine WinGameScreen::HideScreen() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  // Comes after the awaited fade, since destroying the object earlier would cut the fade short.
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::WinGameScreen, "WinGameScreen",
  r.Field("tumboSprite", &game::WinGameScreen::tumboSprite);
  r.Field("aliceSprite", &game::WinGameScreen::aliceSprite);
  r.Field("canvasFadeEffect", &game::WinGameScreen::canvasFadeEffect);
  r.Field("coinsText", &game::WinGameScreen::coinsText);
  r.Field("killedEnemiesText", &game::WinGameScreen::killedEnemiesText);
  r.Field("rankText", &game::WinGameScreen::rankText);
  r.Field("continueButton", &game::WinGameScreen::continueButton);)

namespace {
// Binds the action name during static initialisation; the comma expression only supplies a value
// for the constant.
const bool kActions = (game::BindAction<game::WinGameScreen, &game::WinGameScreen::ContinueGame>("ContinueGame"), true);
}
