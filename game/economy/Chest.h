#pragma once
// The coin chest: opens once, at its first hit, and lets its coins burst out; they home in on
// the hero. The hero's sword reaches damageable things through IDamageReporter, so the chest
// answers that contract too; the spikes reach it through IDamage.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/combat/DamageContracts.h"

namespace game {

class Chest : public engine::Component, public IDamage, public IDamageReporter {
  ENGINE_CLASS(Chest)
 public:
  int originalLayer = 0;
  engine::Ref<engine::Animator> animator;
  std::string coinPrefab;  // template path
  int coinsNumber = 4;
  bool isOpen = false;

  void OpenChest();
  void Die() override { OpenChest(); }
  void ForceDie() override { OpenChest(); }
  void TakeDamage(int) override { OpenChest(); }
  void TakeDamage(int, engine::Vec2) override { OpenChest(); }

  void Awake() override { originalLayer = gameObject()->layer(); }
};

}  // namespace game
