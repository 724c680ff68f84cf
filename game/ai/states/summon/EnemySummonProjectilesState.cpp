/*
 * Each entry starts a routine that places projectiles point by point and then finishes the state.
 * With three points and the default delays that takes 3 x 1 + 4 = 7 s.
 */
#include "game/ai/states/summon/EnemySummonProjectilesState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/summon/SummonSupport.h"
#include "game/combat/ProjectileGameObject.h"

namespace game::AI::States {

void EnemySummonProjectilesState::OnEnterState() {
  ++_entry;
  StartRoutine(_Summon());
}

engine::Routine EnemySummonProjectilesState::_Summon() {
  // Keeps this run's own number; after a re-entry it no longer equals _entry, and the old run
  // passes false when finishing.
  const unsigned entry = _entry;
  engine::Runtime& rt = gameObject()->runtime();
  // A local copy that lasts across the waits; without a manager it is empty.
  const std::vector<engine::Vec2> points = pointsManager ? pointsManager->GetAllPoints() : std::vector<engine::Vec2>{};
  for (engine::Vec2 p : points) {
    if (engine::GameObject* go = rt.Instantiate(projectilePrefab, engine::Vec3(p)))
      if (auto* projectile = go->GetComponent<CombatSystem2D::ProjectileGameObject>())
        projectile->Attack(projectileAttackDelay);
    co_await engine::WaitForSeconds(delayBetweenProjectiles);
  }
  co_await engine::WaitForSeconds(stateDelayFinish);
  SummonSupport::FinishIfStillRunning(*this, entry == _entry);
}

}  // namespace game::AI::States
