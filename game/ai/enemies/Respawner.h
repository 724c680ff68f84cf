#pragma once
// Respawner: keeps one enemy alive at its spot while the spot is in view. When the enemy it
// made is gone, it makes a new one from its template after a delay. Leaving the view cancels
// a spawn under way; coming back starts a fresh delay.
#include <string>

#include "engine/core/Component.h"
#include "game/flow/Reporters.h"

namespace game::AI::SpawnSystem {

class Respawner : public engine::Component, public InvisibleReport {
  ENGINE_CLASS(Respawner)

 public:
  float spawnDelay = 2;
  float waitExecution = 2;
  engine::Ref<engine::GameObject> currentEnemy;
  std::string enemyPrefab;  // template path
  std::string spawnEffect;  // template path
  engine::Ref<engine::GameObject> targetPosition;
  bool startSpawn = false;
  bool active = false;

  void OnVisible() override { active = true; }
  void OnInvisible() override;

  void Awake() override;
  void Update() override;

 private:
  engine::Routine _Spawn();
};

}  // namespace game::AI::SpawnSystem
