#pragma once
// Contact damage of an enemy's body: anything touching it whose tag is listed is damaged
// (or killed, with forceDie). A tag listed twice hits twice per contact.
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/Identifiers.h"

namespace game::CombatSystem2D {

class DamageDeliver : public engine::Component {
  ENGINE_CLASS(DamageDeliver)
 public:
  std::vector<TagId> targetTags{TagId::Player};
  bool forceDie = false;
  int damagePoints = 1;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  void _Deliver(engine::GameObject* target);
};

}  // namespace game::CombatSystem2D
