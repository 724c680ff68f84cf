/*
 * Reacts to trigger contact with a Block or Player object by spawning the hit effect and
 * destroying itself.
 */
#include "game/hazards/Projectile.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/CombatServices.h"
#include "game/player/PlayerController.h"

namespace game {

void Projectile::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("Block")) _Burst();
  if (go->CompareTag("Player")) {
    // The burst follows even when the object has no PlayerController or ForceDie had no effect.
    if (auto* hero = go->GetComponent<PlayerController>()) hero->ForceDie();
    _Burst();
  }
}

void Projectile::_Burst() {
  CombatServices::Spawn(hitPrefab, transform().position());
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

using game::Projectile;
ENGINE_REGISTER_COMPONENT(Projectile, "Projectile", r.Field("hitPrefab", &Projectile::hitPrefab);)
