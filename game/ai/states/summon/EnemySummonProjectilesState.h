#pragma once
// EnemySummonProjectilesState: raises one projectile at each way point in turn, each set to
// fly after `projectileAttackDelay`, then waits `stateDelayFinish` and finishes.
#include <string>

#include "engine/core/Routine.h"
#include "game/ai/enemies/EnemyState.h"
#include "game/ai/enemies/WayPointsManager.h"

namespace game::AI::States {

class EnemySummonProjectilesState : public EnemyState {
  ENGINE_CLASS(EnemySummonProjectilesState)

 public:
  engine::Ref<WayPointsManager> pointsManager;
  std::string projectilePrefab;  // template path of a projectile
  float delayBetweenProjectiles = 1;
  float stateDelayFinish = 4;
  float projectileAttackDelay = 2;

  void OnEnterState() override;
  void OnExitState() override {}

 private:
  engine::Routine _Summon();
  unsigned _entry = 0;
};

}  // namespace game::AI::States
