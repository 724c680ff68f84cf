/*
 * Turns particle hits into splat objects. Enabling the component plays the particle system; each
 * collision callback then asks that same system for its hits on the struck object and makes one
 * splat per hit.
 */
#include "game/effects/SplatParticles.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/effects/BloodSplat.h"

namespace game {

void SplatParticles::Awake() {
  if (!particles) particles = GetComponent<engine::ParticleSystem>();
}

void SplatParticles::OnEnable() {
  if (particles && gameObject()->activeInHierarchy()) particles->Play();
}

void SplatParticles::OnParticleCollision(engine::GameObject* other) {
  if (!particles) return;
  // The buffer is a member, so clearing it drops the previous callback's hits but keeps its
  // storage for reuse.
  collisionEvents.clear();
  particles->GetCollisionEvents(other, collisionEvents);
  engine::Runtime& rt = gameObject()->runtime();
  for (const engine::ParticleCollisionEvent& e : collisionEvents) {
    // Splats are placed at z = 0, whatever depth the hit had.
    engine::GameObject* splat = rt.Instantiate(splatPrefab, engine::Vec3{e.intersection.x, e.intersection.y, 0}, {});
    // One failed instantiation ends the batch, as the remaining hits would use the same template.
    if (!splat) return;
    if (splatHolder) splat->transform().SetParent(&splatHolder->transform(), true);
    if (auto* s = splat->GetComponent<BloodSplat>()) s->Initialize(SplatLocation::Foreground);
  }
}

}  // namespace game

using game::RayCastSplat;
using game::SplatParticles;
ENGINE_REGISTER_COMPONENT(SplatParticles, "SplatParticles",
  r.Field("particles", &SplatParticles::particles);
  r.Field("splatPrefab", &SplatParticles::splatPrefab);
  r.Field("splatHolder", &SplatParticles::splatHolder);)
ENGINE_REGISTER_COMPONENT(RayCastSplat, "RayCastSplat",
  r.Field("particles", &RayCastSplat::particles);
  r.Field("splatPrefab", &RayCastSplat::splatPrefab);
  r.Field("splatHolder", &RayCastSplat::splatHolder);)
