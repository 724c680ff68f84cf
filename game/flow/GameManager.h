#pragma once
// GameManager: the game state that gates enemies, portals, the camera and the store; the
// run's totals (score, coins, kills, play time); the build switches the rest of the game
// consults; and the entry points for defeat, victory and restart. Created from the template
// "Game/GameManager" at its first access and kept for the whole process.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/Identifiers.h"
#include "game/flow/Reporters.h"
#include "game/persistence/SaveSystem.h"

namespace game {

class GameManager : public engine::Component, public ISceneStateReporter, public IEnemyStateReporter {
  ENGINE_CLASS(GameManager)

 public:
  // Searched on every access; created from its template when there is none; survives loads.
  static GameManager* instance();

  // Editor switches.
  bool isTumboGame = false;
  bool godMode = false;
  bool bossIsEasy = false;
  bool rebornBosses = false;
  bool noShowAds = false;
  bool muteMusic = false;
  bool muteSfx = false;
  bool useDummyUser = false;
  bool hasMuchMoney = false;
  bool isReleaseVersion = false;
  bool active = false;
  bool getRuntimePlatform = false;
  PlatformId platformId = PlatformId::PC;
  int runtimePlatform = 0;

  GameState gameState = GameState::Loading;
  engine::Ref<engine::GameObject> joysticksUIController;
  int totalKilledEnemies = 0;
  int totalCoins = 0;
  int totalScore = 0;
  // The current slot's totals as loaded at creation; absent when they could not be read.
  std::optional<GameData> gameData;

  static bool isRestarting;
  static std::vector<std::string> deadEnemies;

  // Queries.
  bool InGame() const { return gameState == GameState::InGame; }
  bool InGameState() const { return gameState == GameState::InGame; }
  bool InGameOverState() const { return gameState == GameState::GameOver; }
  bool IsLoading() const { return gameState == GameState::Loading; }
  GameState GetGameState() const { return gameState; }
  bool IsGodMode() const { return godMode; }
  bool BossIsEasy() const { return bossIsEasy; }
  bool RebornBosses() const { return rebornBosses; }
  bool UseDummyUser() const { return useDummyUser; }
  bool NoShowADS() const { return noShowAds; }
  PlatformId GetPlatformId() const { return platformId; }
  std::string GetVerstionGame() const { return "1.0"; }

  // State changes.
  void SetInGame() { gameState = GameState::InGame; }
  void SetInStore() { gameState = GameState::InStore; }
  void OpeningDoor() { gameState = GameState::Loading; }
  void SceneLoaded();
  void InitGame();
  void GameOver();
  void WinGame();
  void RestartGame();

  // Totals.
  void GiveCoin();
  void GiveScore(int score);
  void EnemyKilled();
  void SaveScore();
  // The run's kills, saved with the score whenever the hero is placed, so that a game
  // continued later (or a run that is never won) keeps them.
  void SaveKills();
  void ReportEnemyDead(const std::string& id);
  bool EnemyIsDead(const std::string& id) const;
  void UpdateHud();

  // Every enemy's death is announced; the manager counts it for the run and the level.
  void EnemyWasKilled() override { EnemyKilled(); }
  void OnLoadSceneStart() override;
  void OnNewSceneLoaded() override;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine _EnterGameLater();
  engine::Routine _Restart();
  static void _HideControls();
};

}  // namespace game
