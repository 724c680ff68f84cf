#pragma once
// The collectables chest: opens once, at its first hit, and throws out seven to ten of its
// collectables (with the default maximum of ten).
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/combat/DamageContracts.h"

namespace game {

class ChestController : public engine::Component, public IDamageReporter {
  ENGINE_CLASS(ChestController)
 public:
  std::string keyPrefab;  // template path; kept for the template layout, unused
  std::vector<std::string> collectables;  // template paths
  int maxObjectsToGive = 10;
  engine::Ref<engine::Animator> animator;
  bool destroyed = false;
  engine::AudioClipHandle openSfx;
  float maxForce = 20;
  float minForce = 14;

  void TakeDamage(int damagePoints) override;
  void TakeDamage(int damagePoints, engine::Vec2) override { TakeDamage(damagePoints); }
  void Die() override {}
};

}  // namespace game
