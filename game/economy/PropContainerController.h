#pragma once
// A breakable prop (barrel, pot): loses one hit point per hit whatever the damage; at zero it
// shatters into its parts, sometimes throws rewards, shakes the camera and is removed.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/DamageContracts.h"

namespace game {

class PropContainerController : public engine::Component, public IDamageReporter {
  ENGINE_CLASS(PropContainerController)
 public:
  engine::AudioClipHandle breakSfx;
  std::vector<engine::Ref<engine::GameObject>> propParts;  // inactive children until the break
  engine::Ref<engine::GameObject> gameToDestroy;           // none: the prop's own object
  int maxObjectsToGive = 3;
  engine::Ref<engine::SpriteRenderer> spriteHolder;
  float minForceX = 4, maxForceX = 7, minForceY = 4, maxForceY = 7;
  int health = 2;

  void TakeDamage(int damagePoints) override;
  void TakeDamage(int damagePoints, engine::Vec2) override { TakeDamage(damagePoints); }
  void Die() override {}

 private:
  void _Break();
};

}  // namespace game
