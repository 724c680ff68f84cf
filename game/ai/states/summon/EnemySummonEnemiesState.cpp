/*
 * Checks the enemy count before the state may run, then spawns in a timed loop. With the default
 * delays the first enemy appears 0.4 s after entry and the next ones 0.3 s apart.
 */
#include "game/ai/states/summon/EnemySummonEnemiesState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"

namespace game::AI::States {

bool EnemySummonEnemiesState::StateCanBeExecuted() {
  const int alive = static_cast<int>(gameObject()->runtime().FindObjectsOfType<EnemyBehaviour>().size());
  // With a limit of 5, five enemies found means four others, which passes; six is refused.
  return alive - 1 < maxEnemiesNumber && EnemyState::StateCanBeExecuted();
}

void EnemySummonEnemiesState::OnEnterState() { StartRoutine(_Summon()); }

engine::Vec2 EnemySummonEnemiesState::_SpawnPoint() {
  if (WayPointsManager* points = wayPointsManager.Get()) return points->GetRandomPoint();
  return transform().position().xy();
}

engine::Routine EnemySummonEnemiesState::_Summon() {
  engine::Runtime& rt = gameObject()->runtime();
  co_await engine::WaitForSeconds(feedbackDuration);
  for (int i = 0; i < enemiesNumberToSpawn; ++i) {
    // Drawn once per round, so the effect and the enemy share one spot.
    const engine::Vec3 at{_SpawnPoint()};
    if (!feedBackPrefab.empty()) rt.Instantiate(feedBackPrefab, at);
    co_await engine::WaitForSeconds(kFeedbackLead);
    // An empty list spawns nothing, though the effects and waits still run.
    if (!enemies.empty()) rt.Instantiate(enemies[rt.random.Range(0, static_cast<int>(enemies.size()))], at);
    co_await engine::WaitForSeconds(delayBetweenSpanwns);
  }
}

}  // namespace game::AI::States
