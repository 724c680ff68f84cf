/*
 * Removes a projectile once its speed falls below kMinSpeed, which Update checks each frame. The
 * impact effect and the shake are started before the object is destroyed, while its position is
 * still at hand.
 */
#include "game/combat/BasicProjectileController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

void BasicProjectileController::Update() {
  // A projectile that is still too slow at its first Update is removed at once, so it needs its
  // velocity before then, or notDestroyOnZeroSpeed set.
  if (notDestroyOnZeroSpeed || velocity().Length() >= kMinSpeed) return;
  // Without an effect path the shake is skipped too, and the projectile just disappears.
  if (!impactEffect.empty()) {
    CombatServices::ShakeSmooth();
    CombatServices::Spawn(impactEffect, transform().position());
  }
  gameObject()->runtime().Destroy(gameObject());
}

void BasicProjectileController::OnEndTargetHit() {
  if (hitted) return;
  hitted = true;
  if (auto* c = GetComponent<engine::Collider2D>()) c->SetEnabled(false);
  gameObject()->runtime().Destroy(gameObject(), kDestroyAfterHit);
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::BasicProjectileController;
using game::CombatSystem2D::TargetChaser;
ENGINE_REGISTER_COMPONENT(BasicProjectileController, "CombatSystem2D.BasicProjectileController",
  r.Base<game::CombatSystem2D::ProjectileGameObject>();)
ENGINE_REGISTER_COMPONENT(TargetChaser, "CombatSystem2D.TargetChaser",
  r.Base<game::CombatSystem2D::ProjectileGameObject>();)
