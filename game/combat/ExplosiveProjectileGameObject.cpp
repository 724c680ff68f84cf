/*
 * Runs the fuse of an explosive projectile as one routine, from creation to destruction. After
 * explosionDelay it halts and hides the projectile, spawns the explosions, and destroys the object
 * last. beginExplosion is raised when the fuse starts and exploded just before the removal, so the
 * pair tells how far the routine has come.
 */
#include "game/combat/ExplosiveProjectileGameObject.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

void ExplosiveProjectileGameObject::OnAwake() { StartRoutine(_Explode()); }

engine::Routine ExplosiveProjectileGameObject::_Explode() {
  engine::Runtime& rt = gameObject()->runtime();
  beginExplosion = true;
  co_await engine::WaitForSeconds(explosionDelay);
  // Without a template the projectile just disappears at the end of its fuse, with neither sound
  // nor explosion.
  if (explosionPrefab.empty()) {
    exploded = true;
    rt.Destroy(gameObject());
    co_return;
  }
  // The object lives on while its pivots burst, so it must be held still: with gravity left on it
  // could pick up speed again during the waits below.
  SetVelocity({0, 0});
  if (engine::Rigidbody2D* rb = _rigidbody2D.Get()) rb->SetGravityScale(0);
  // Hidden instead of destroyed, since the routine and the pivots are still needed.
  if (auto* sr = GetComponentInChildren<engine::SpriteRenderer>()) sr->SetEnabled(false);
  CombatServices::PlaySfx(explosionSfx);
  if (pivots.empty()) {
    CombatServices::Spawn(explosionPrefab, transform().position());
  } else {
    // With three pivots, explosionDelay 0.2 and explodesDelay 0.1, the bursts come about 0.2, 0.3
    // and 0.4 seconds after creation. The wait also follows the last burst, so the object goes at
    // about 0.5.
    for (size_t i = 0; i < pivots.size(); ++i) {
      // The position is read when the pivot's turn comes. A pivot that no longer exists spawns
      // nothing but still takes its delay.
      if (engine::GameObject* p = pivots[i].Get()) CombatServices::Spawn(explosionPrefab, p->transform().position());
      co_await engine::WaitForSeconds(explodesDelay);
    }
  }
  exploded = true;
  rt.Destroy(gameObject());
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::ExploitableProjectileController;
using game::CombatSystem2D::ExplosiveProjectileGameObject;
ENGINE_REGISTER_COMPONENT(ExplosiveProjectileGameObject, "CombatSystem2D.ExplosiveProjectileGameObject",
  r.Base<game::CombatSystem2D::ProjectileGameObject>();
  r.Field("explosionPrefab", &ExplosiveProjectileGameObject::explosionPrefab);
  r.Field("pivots", &ExplosiveProjectileGameObject::pivots);
  r.Field("explodesDelay", &ExplosiveProjectileGameObject::explodesDelay);
  r.Field("targetExplodeLayerMask", &ExplosiveProjectileGameObject::targetExplodeLayerMask);
  r.Field("targetExplodeTags", &ExplosiveProjectileGameObject::targetExplodeTags);
  r.Field("targetExplodeOptions", &ExplosiveProjectileGameObject::targetExplodeOptions);
  r.Field("explosionSfx", &ExplosiveProjectileGameObject::explosionSfx);
  r.Field("explosionDelay", &ExplosiveProjectileGameObject::explosionDelay);
  r.Field("beginExplosion", &ExplosiveProjectileGameObject::beginExplosion);
  r.Field("exploded", &ExplosiveProjectileGameObject::exploded);)
ENGINE_REGISTER_COMPONENT(ExploitableProjectileController, "CombatSystem2D.ExploitableProjectileController",
  r.Base<game::CombatSystem2D::ExplosiveProjectileGameObject>();)
