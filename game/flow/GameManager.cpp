/*
 * Keeps the game state and running totals, and passes changes on to the HUD, level counters, end
 * screens and save storage. Awake settles which instance is registered, sets up platform, ads and
 * audio, then loads the saved totals. Score, coins and kills then grow in the total fields and are
 * copied back into the loaded record when the game is won. Other systems are fetched through
 * ServiceLink at each use and skipped when absent. A restart sets a static flag that
 * OnNewSceneLoaded consumes.
 */
#include "game/flow/GameManager.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "game/flow/SceneHelper.h"
#include "game/flow/SceneIds.h"
#include "game/flow/ServiceLinks.h"

namespace game {

// Static, so the flag does not depend on which manager instance is alive when the reloaded scene
// arrives.
bool GameManager::isRestarting = false;
std::vector<std::string> GameManager::deadEnemies;

namespace {
engine::Ref<GameManager>& Cache() {
  static engine::Ref<GameManager> cache;
  return cache;
}
}  // namespace

GameManager* GameManager::instance() {
  return engine::SingletonAccess(Cache(),
                                 {.searchEveryAccess = true, .templatePath = "Game/GameManager", .surviveLoads = true});
}

void GameManager::Awake() {
  if (Cache() && Cache().Get() != this) {
    // A second manager brought in by a scene; the registered one keeps the totals.
    gameObject()->runtime().Destroy(gameObject());
  } else if (!Cache()) {
    Cache() = this;
  }

  // A test run may switch god mode on from the command line (--set debug.godMode=true).
  if (const engine::Settings* settings = engine::Settings::Current()) godMode = settings->GetBool("debug.godMode", godMode);

  if (isReleaseVersion) noShowAds = false;
  noShowAds = false;

  // With this off, platformId and runtimePlatform keep the values they have. With it on, any
  // platform other than Android counts as PC.
  if (getRuntimePlatform) {
    engine::PlatformKind p = engine::Platform::PlatformId();
    runtimePlatform = static_cast<int>(p);
    platformId = p == engine::PlatformKind::Android ? PlatformId::Android : PlatformId::PC;
  }

  engine::Advertising& ads = engine::Advertising::Current();
  ads.Initialize();
  if (!noShowAds) ads.ShowSmartBannerBottom();

  // The flags can only mute; when one is off, no call is made and the audio service keeps its own
  // setting.
  if (auto* audio = ServiceLink<IAudioMute>::Get()) {
    if (muteMusic) audio->MuteMusic();
    if (muteSfx) audio->MuteSfx();
  }

  // A failed load returns before gameData and the totals are assigned. Update and UpdateHud check
  // for a missing record, and WinGame creates one.
  try {
    gameData = SaveSystem::LoadGameData();
  } catch (const std::exception& e) {
    engine::Log::Error("GameManager: the saved totals cannot be read: ", e.what());
    return;
  }
  // The totals are set before UpdateHud is called, because it shows totalScore.
  totalCoins = gameData->coins;
  totalKilledEnemies = gameData->killedEnemies;
  totalScore = gameData->score;
  UpdateHud();
}

void GameManager::Start() { StartRoutine(_EnterGameLater()); }

engine::Routine GameManager::_EnterGameLater() {
  // Update counts play time only in the InGame state, so counting starts here unless the state was
  // set earlier.
  co_await engine::WaitForSeconds(2.0f);
  gameState = GameState::InGame;
}

void GameManager::Update() {
  // Play time goes straight into the loaded record, unlike the other totals, so WinGame saves it
  // without copying it.
  if (gameState == GameState::InGame && gameData) gameData->timePlaying += gameObject()->runtime().time.deltaTime;
}

void GameManager::SceneLoaded() {
  gameState = GameState::InGame;
  // On Android the touch controls come with the first placement of the hero.
  if (platformId == PlatformId::Android) ServiceLink<ITouchControls>::Get();
}

void GameManager::InitGame() {
  // In a menu scene the state is left as it is.
  if (!IsMenuScene(GetCurrentSceneId())) gameState = GameState::InGame;
}

void GameManager::_HideControls() {
  if (auto* controls = ServiceLink<ITouchControls>::Get()) controls->HideControls();
}

void GameManager::GameOver() {
  if (auto* screen = ServiceLink<IGameOverScreen>::Get()) screen->ShowScreen();
  _HideControls();
  gameState = GameState::GameOver;
}

void GameManager::WinGame() {
  gameState = GameState::WinGame;
  if (auto* screen = ServiceLink<IWinGameScreen>::Get()) screen->ShowScreen();
  _HideControls();
  // Without a loaded record a fresh one is made, so the win can still be saved.
  if (!gameData) gameData = GameData{};
  // Assigned, not added, because the totals already started from the loaded values: 10 saved coins
  // and 3 collected give 13.
  gameData->score = totalScore;
  gameData->coins = totalCoins;
  gameData->killedEnemies = totalKilledEnemies;
  // The win screen is already up at this point, so a failed save is only logged.
  try {
    SaveSystem::SaveGameData(*gameData);
  } catch (const std::exception& e) {
    engine::Log::Error("GameManager: the won game cannot be saved: ", e.what());
  }
}

void GameManager::RestartGame() {
  // Forgets the reported enemies, so EnemyIsDead answers false for all of them after the reload.
  deadEnemies = {};
  StartRoutine(_Restart());
}

engine::Routine GameManager::_Restart() {
  // Set before the reload is awaited, because OnNewSceneLoaded reads it when the scene arrives.
  isRestarting = true;
  if (SceneHelper* helper = SceneHelper::instance()) co_await helper->ReloadScene();
}

void GameManager::GiveCoin() {
  // Raised first because the HUD is given the new total while the level counter is given only the
  // increase: from 9 coins, the level gets 1 and the HUD 10.
  ++totalCoins;
  if (auto* level = ServiceLink<ILevelCounters>::Get()) level->AddCoins(1);
  if (auto* hud = ServiceLink<IHudTexts>::Get()) hud->UpdateCoinsText(totalCoins);
}

void GameManager::GiveScore(int score) {
  totalScore += score;
  if (auto* level = ServiceLink<ILevelCounters>::Get()) level->AddScore(score);
  if (auto* hud = ServiceLink<IHudTexts>::Get()) hud->UpdateScoreText(totalScore);
}

void GameManager::EnemyKilled() {
  if (auto* level = ServiceLink<ILevelCounters>::Get()) level->AddKilledEnemies(1);
  ++totalKilledEnemies;
}

void GameManager::SaveScore() {
  try {
    // Saves the running total directly and leaves gameData as it is.
    SaveSystem::SaveScore(totalScore);
  } catch (const std::exception& e) {
    engine::Log::Error("GameManager: the score cannot be saved: ", e.what());
  }
}

void GameManager::SaveKills() {
  try {
    SaveSystem::SaveKilledEnemies(totalKilledEnemies);
  } catch (const std::exception& e) {
    engine::Log::Error("GameManager: the kills cannot be saved: ", e.what());
  }
}

void GameManager::ReportEnemyDead(const std::string& id) {
  // Checking first keeps each identifier in the list once, however often the same death is
  // reported.
  if (!EnemyIsDead(id)) deadEnemies.push_back(id);
}

bool GameManager::EnemyIsDead(const std::string& id) const {
  return std::find(deadEnemies.begin(), deadEnemies.end(), id) != deadEnemies.end();
}

void GameManager::UpdateHud() {
  if (IsMenuScene(GetCurrentSceneId()) || !gameData) return;
  // `gameData` holds the totals as they were loaded; after play has added to them the HUD
  // shows the run's score and the hero's gold, as it did before the load.
  if (auto* hud = ServiceLink<IHudTexts>::Get()) {
    const IHeroWallet* hero = ServiceLink<IHeroWallet>::Get();
    // Without a hero the loaded coin count is shown, which GiveCoin does not change.
    hud->UpdateCoinsText(hero ? hero->Gold() : gameData->coins);
    hud->UpdateScoreText(totalScore);
  }
}

// Leaving InGame also pauses the play-time count in Update.
void GameManager::OnLoadSceneStart() { gameState = GameState::Loading; }

void GameManager::OnNewSceneLoaded() {
  // The flag is cleared at once, so a restart affects one scene load. The hero is restarted before
  // UpdateHud below reads its gold.
  if (isRestarting) {
    isRestarting = false;
    if (auto* hero = ServiceLink<IHeroArrival>::Get()) hero->RestartGameObject();
  }
  if (!IsMenuScene(GetCurrentSceneId())) UpdateHud();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::GameManager, "GameManager",
  r.Field("isTumboGame", &game::GameManager::isTumboGame);
  r.Field("godMode", &game::GameManager::godMode);
  r.Field("bossIsEasy", &game::GameManager::bossIsEasy);
  r.Field("rebornBosses", &game::GameManager::rebornBosses);
  r.Field("noShowAds", &game::GameManager::noShowAds);
  r.Field("muteMusic", &game::GameManager::muteMusic);
  r.Field("muteSfx", &game::GameManager::muteSfx);
  r.Field("useDummyUser", &game::GameManager::useDummyUser);
  r.Field("hasMuchMoney", &game::GameManager::hasMuchMoney);
  r.Field("isReleaseVersion", &game::GameManager::isReleaseVersion);
  r.Field("active", &game::GameManager::active);
  r.Field("getRuntimePlatform", &game::GameManager::getRuntimePlatform);
  r.Field("platformId", &game::GameManager::platformId);
  r.Field("runtimePlatform", &game::GameManager::runtimePlatform);
  r.Field("gameState", &game::GameManager::gameState);
  r.Field("joysticksUIController", &game::GameManager::joysticksUIController);
  r.Field("totalKilledEnemies", &game::GameManager::totalKilledEnemies);
  r.Field("totalCoins", &game::GameManager::totalCoins);
  r.Field("totalScore", &game::GameManager::totalScore);)
