#pragma once
// LevelManager: one per level scene. Starts the level's music, counts the enemies and coins
// the level holds when it is created, keeps the level's own counters (the game manager adds
// to them), switches to the boss music in the boss room, gives the win page its rank and
// shows the level name on the HUD once a load has finished. It dies with its scene, so each
// level starts with fresh counters; a scene without one gets one from "Game/LevelManager".
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/NavMeshAgent2D.h"
#include "game/flow/Reporters.h"
#include "game/flow/ServiceLinks.h"
#include "game/ui/LevelResults.h"

namespace game {

class LevelManager : public engine::Component,
                     public ISceneStateReporter,
                     public ILevelCounters,
                     public ILevelResults,
                     public IBossAreaMusic {
  ENGINE_CLASS(LevelManager)
 public:
  // Searched on every access; created from its template when the scene has none; never
  // kept across loads.
  static LevelManager* instance();

  engine::Ref<engine::GameObject> iniPos;
  engine::Ref<engine::GameObject> finalPos;
  engine::AudioClipHandle levelMusic;
  engine::AudioClipHandle bossMusic;
  int coins = 0;
  int score = 0;
  int killedEnemies = 0;
  int totalEnemies = 0;
  int totalCoins = 0;
  float rank = 0;
  engine::Vec2 princessOffset;  // not used
  // Empty: the surface the scene builder baked for the level's map.
  engine::Ref<engine::NavMeshSurface2D> navMeshSurface2d;

  void GiveCoin() { ++coins; }
  void GiveScore(int value) { score += value; }
  void EnemyKilled() { ++killedEnemies; }
  engine::Vec2 GetInitPosition() const;
  engine::Vec2 GetFinalPosition() const;
  void InBossArea() override;
  void StartBossBattle() override;
  engine::RoutineHandle SummonBoss();
  // "A" to "D" from the share of enemies killed and coins taken (see the rank table).
  std::string GetRank() override;
  void ShowLevelName() override;

  // The run's coins and kills, and their rank against everything the levels from Level01 to
  // this one place (see RunTotals.h): what the win page at the campaign's end shows.
  std::string GetRunRank() override;
  int RunCoins() const override;
  int RunKilledEnemies() const override;

  // The rank letter of a rank value: A from 0.8, B from 0.6, C from 0.4, D from 0; A below 0.
  static std::string RankLetter(float rank);
  // The rank value of counters against totals: the mean of the shares of enemies killed and
  // coins taken, or the one share there is; `previous` when there is nothing to take.
  static float RankValue(int coins, int killed, int allCoins, int allEnemies, float previous);
  // The HUD text of a scene identifier's name ("Level05" -> "Nivel05").
  static std::string LevelNameText(const std::string& sceneIdName);

  void AddCoins(int value) override { coins += value; }
  void AddScore(int value) override { score += value; }
  void AddKilledEnemies(int value) override { killedEnemies += value; }
  int LevelCoins() const override { return coins; }
  int LevelKilledEnemies() const override { return killedEnemies; }

  void OnLoadSceneStart() override {}
  void OnNewSceneLoaded() override { SummonBoss(); }

  void Awake() override;

 private:
  engine::Routine _SummonBoss();
  void _ActivateNavigation();
};

}  // namespace game
