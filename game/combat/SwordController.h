#pragma once
// A stand-alone sword hit box configured by one tag (not the hero's sword, which lives with
// the hero). Attack(delay, duration) opens it once.
#include <string>

#include "engine/audio/AudioClip.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/Identifiers.h"

namespace engine {
class Collider2D;
}

namespace game {

class SwordController : public engine::Component {
  ENGINE_CLASS(SwordController)
 public:
  int damagePoints = 10;
  TagId targetTag = TagId::Player;
  engine::Ref<engine::Collider2D> collider2D;
  engine::AudioClipHandle weaponSfx;
  engine::AudioClipHandle damageSfx;

  void Attack(float delay, float attackDuration);

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine _Attack(float delay, float attackDuration);
  void _SetHitBox(bool on);
};

// Marks a melee weapon object; no behaviour of its own.
namespace CombatSystem2D {
class MeleeCombatWeapon : public engine::Component {
  ENGINE_CLASS(MeleeCombatWeapon)
};
}  // namespace CombatSystem2D

}  // namespace game
