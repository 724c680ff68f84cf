/*
 * Takes the hero from a death to a restart through a chain of routines. ShowScreen records the
 * death and starts either _ShowScreen or _ShowAds, and both advertisement paths lead back to
 * _ShowScreen. That routine sets active once the fade-in is over, which lets RestartGame through;
 * RestartGame clears it and starts _RestartGame, which fades out, restarts by way of the game
 * manager and destroys the object.
 */
#include "game/ui/GameOverScreen.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Advertising.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/Focus.h"
#include "game/ui/HeroArtwork.h"
#include "game/ui/OnClickCall.h"
#include "game/ui/ScreenAudio.h"

namespace game {

int GameOverScreen::deathCounter = 0;

namespace {
engine::Ref<GameOverScreen>& Cache() {
  static engine::Ref<GameOverScreen> cache;
  return cache;
}
}  // namespace

GameOverScreen* GameOverScreen::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "UI/Screens/GameOverScreen", .surviveLoads = true});
}

void GameOverScreen::Awake() {
  SelectHeroArtwork(tumboSprite.Get(), aliceSprite.Get());
  if (canvasFadeEffect) canvasFadeEffect->Hide();
}

void GameOverScreen::ShowScreen() {
  ++deathCounter;
  ScreenAudio::ChangePitch(0.5f);
  if (canvasFadeEffect) canvasFadeEffect->Hide();
  // A failed save is only logged, so the page still appears and the player can still restart.
  try {
    SaveSystem::SaveDeathsNumber(SaveSystem::LoadDeathsNumber() + 1);
  } catch (const std::exception& e) {
    engine::Log::Error("GameOverScreen: the deaths number cannot be saved: ", e.what());
  }
  GameManager* gm = GameManager::instance();
  // The counter already includes this death: the first two give 1 and 2 and go straight to the
  // page, the third gives 3, takes the break and starts again from 0. Without a game manager the
  // break still applies.
  if ((gm && gm->noShowAds) || deathCounter != 3) {
    StartRoutine(_ShowScreen());
  } else {
    StartRoutine(_ShowAds());
    deathCounter = 0;
  }
}

engine::Routine GameOverScreen::_ShowScreen() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeIn();
  active = true;
  FocusPage(gameObject(), restartButton.Get());
}

engine::Routine GameOverScreen::_ShowAds() {
  co_await engine::WaitForSeconds(2.0f);
  // Whole numbers -2..3: zero or less is half of the draws.
  const int draw = gameObject()->runtime().random.Range(-2, 4);
  if (draw <= 0) {
    // The page does not wait for the interstitial to end; for a rewarded video it is
    // CompleteMethod that starts it.
    engine::Advertising::Current().ShowInterstitial();
    StartRoutine(_ShowScreen());
  } else {
    // The callback may run after this object is gone, so it holds a Ref and checks it instead of
    // using a bare this.
    engine::Ref<GameOverScreen> self(this);
    engine::Advertising::Current().ShowRewardedVideo([self](bool completed) {
      if (self) self->CompleteMethod(completed);
    });
  }
}

void GameOverScreen::CompleteMethod(bool /*completed*/) { StartRoutine(_ShowScreen()); }

void GameOverScreen::RestartGame() {
  if (!active) return;
  ScreenAudio::ChangePitch(1);
  // Cleared before the fade-out begins, so a second press during the fade returns at the check
  // above.
  active = false;
  StartRoutine(_RestartGame());
}

engine::Routine GameOverScreen::_RestartGame() {
  if (canvasFadeEffect) co_await canvasFadeEffect->_FadeOut();
  if (GameManager* gm = GameManager::instance()) gm->RestartGame();
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::GameOverScreen, "GameOverScreen",
  r.Field("tumboSprite", &game::GameOverScreen::tumboSprite);
  r.Field("aliceSprite", &game::GameOverScreen::aliceSprite);
  r.Field("canvasFadeEffect", &game::GameOverScreen::canvasFadeEffect);
  r.Field("active", &game::GameOverScreen::active);
  r.Field("restartButton", &game::GameOverScreen::restartButton);)

namespace {
const bool kActions = (game::BindAction<game::GameOverScreen, &game::GameOverScreen::RestartGame>("RestartGame"), true);
}
