#pragma once
// The hero's sword: a trigger hit box on a child of the hero, switched on for the swing's
// window. Every target it enters during the window (its tag names targetTag, or a breakable
// prop) is hit once, with the damage point's position.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/flow/Identifiers.h"

namespace engine {
class Collider2D;
}

namespace game::CombatSystem2D {

class SwordController : public engine::Component {
  ENGINE_CLASS(SwordController)
 public:
  int damagePoints = 10;
  TagId targetTag = TagId::Player;
  engine::Ref<engine::Collider2D> _collider2D;
  std::vector<engine::AudioClipHandle> swooshSfx;
  std::vector<engine::AudioClipHandle> damageSfx;
  engine::Ref<engine::GameObject> damagePoint;

  // Opens the hit box after `delay` for `attackDuration`.
  void Attack(float delay, float attackDuration);
  void ApplyDamage(engine::GameObject* target);

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  engine::Routine _Attack(float delay, float attackDuration);
  void _SetHitBox(bool on);
};

}  // namespace game::CombatSystem2D
