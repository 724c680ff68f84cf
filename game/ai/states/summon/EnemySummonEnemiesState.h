#pragma once
// EnemySummonEnemiesState: calls up more enemies at random way points, each announced by a
// feedback effect 0.2 s before it appears. Refused while the enemies alive (the summoner not
// counted) reach `maxEnemiesNumber`. The summoning runs on after the state is left; the exit
// time ends the state.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/enemies/WayPointsManager.h"

namespace game::AI::States {

class EnemySummonEnemiesState : public EnemyState {
  ENGINE_CLASS(EnemySummonEnemiesState)

 public:
  static constexpr float kFeedbackLead = 0.2f;

  int maxEnemiesNumber = 5;
  int enemiesNumberToSpawn = 3;
  float feedbackDuration = 0.2f;
  float delayBetweenSpanwns = 0.1f;
  std::string feedBackPrefab;        // template path
  std::vector<std::string> enemies;  // template paths
  engine::Ref<WayPointsManager> wayPointsManager;

  bool StateCanBeExecuted() override;
  void OnEnterState() override;
  void OnExitState() override {}

 private:
  engine::Routine _Summon();
  // A random way point; the summoner's own spot without a manager.
  engine::Vec2 _SpawnPoint();
};

}  // namespace game::AI::States
