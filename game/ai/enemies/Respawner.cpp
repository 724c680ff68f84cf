/*
 * Runs a spawn cycle in one routine that Update starts when the spot is in view, currentEnemy is
 * empty and no cycle is running. startSpawn marks a running cycle, and OnInvisible clears it
 * together with the routines.
 */
#include "game/ai/enemies/Respawner.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game::AI::SpawnSystem {

namespace {
void FlattenZ(engine::Transform& t) {
  engine::Vec3 p = t.position();
  p.z = 0;
  t.SetPosition(p);
}
}  // namespace

void Respawner::Awake() {
  FlattenZ(transform());
  if (targetPosition) FlattenZ(targetPosition->transform());
}

void Respawner::OnInvisible() {
  active = false;
  StopAllRoutines();
  // The stopped routine never reaches its own reset, so without this line Update would not start
  // another spawn.
  startSpawn = false;
}

void Respawner::Update() {
  if (active && !currentEnemy && !startSpawn) StartRoutine(_Spawn());
}

engine::Routine Respawner::_Spawn() {
  startSpawn = true;
  co_await engine::WaitForSeconds(spawnDelay);
  engine::Runtime& rt = gameObject()->runtime();
  if (!spawnEffect.empty()) rt.Instantiate(spawnEffect, transform().position(), {});
  if (!enemyPrefab.empty()) {
    currentEnemy = rt.Instantiate(enemyPrefab, transform().position(), transform().eulerAngles());
    // The cycle stays open after the enemy appears. With both delays at 2, an enemy lost 1 s after
    // its creation is replaced about 4 s after it, not 3.
    co_await engine::WaitForSeconds(waitExecution);
  }
  startSpawn = false;
}

}  // namespace game::AI::SpawnSystem

ENGINE_REGISTER_COMPONENT(game::AI::SpawnSystem::Respawner, "AI.SpawnSystem.Respawner",
                          r.Field("spawnDelay", &game::AI::SpawnSystem::Respawner::spawnDelay);
                          r.Field("waitExecution", &game::AI::SpawnSystem::Respawner::waitExecution);
                          r.Field("enemyPrefab", &game::AI::SpawnSystem::Respawner::enemyPrefab);
                          r.Field("spawnEffect", &game::AI::SpawnSystem::Respawner::spawnEffect);
                          r.Field("targetPosition", &game::AI::SpawnSystem::Respawner::targetPosition);)
