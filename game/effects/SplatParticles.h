#pragma once
// Blood drops as particles: each drop that lands on something leaves a splat there (made from
// splatPrefab, given a random look, gathered under splatHolder when one is set). The burst
// plays each time the object is switched on, so a pooled effect bleeds every time it is used.
// RayCastSplat carries the same settings and no behaviour.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class SplatParticles : public engine::Component {
  ENGINE_CLASS(SplatParticles)
 public:
  engine::Ref<engine::ParticleSystem> particles;  // the object's own when not set
  std::string splatPrefab;                        // template path
  engine::Ref<engine::GameObject> splatHolder;    // optional
  std::vector<engine::ParticleCollisionEvent> collisionEvents;

  void SetHolder(engine::GameObject* holder) { splatHolder = holder; }

  void Awake() override;
  void OnEnable() override;
  void OnParticleCollision(engine::GameObject* other) override;
};

class RayCastSplat : public engine::Component {
  ENGINE_CLASS(RayCastSplat)
 public:
  engine::Ref<engine::ParticleSystem> particles;
  std::string splatPrefab;
  engine::Ref<engine::GameObject> splatHolder;
};

}  // namespace game
