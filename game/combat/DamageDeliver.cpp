/*
 * Turns a touch into damage: both contact notifications reduce the contact to one object, and
 * _Deliver compares its tag with each entry of targetTags before calling the IDamageReporter found
 * on it.
 */
#include "game/combat/DamageDeliver.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/DamageContracts.h"
#include "game/combat/TargetFilter.h"
#include "game/flow/Tags.h"

namespace game::CombatSystem2D {

void DamageDeliver::OnTriggerEnter2D(engine::Collider2D* other) { _Deliver(TargetOf(other).object); }

void DamageDeliver::OnCollisionEnter2D(const engine::Collision2D& c) { _Deliver(TargetOf(c).tagObject); }

void DamageDeliver::_Deliver(engine::GameObject* target) {
  if (!target) return;
  engine::Ref<engine::GameObject> alive(target);
  for (TagId id : targetTags) {
    // A hit may destroy the target while the loop still has tags to compare, so the reference must
    // be tested before the tag is read through the raw pointer.
    if (!alive || target->tag != TagName(id)) continue;
    auto* r = target->GetComponent<IDamageReporter>();
    if (!r) continue;
    if (forceDie)
      r->Die();
    else
      r->TakeDamage(damagePoints);
  }
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::DamageDeliver;
ENGINE_REGISTER_COMPONENT(DamageDeliver, "CombatSystem2D.DamageDeliver",
  r.Field("targetTags", &DamageDeliver::targetTags);
  r.Field("forceDie", &DamageDeliver::forceDie);
  r.Field("damagePoints", &DamageDeliver::damagePoints);)
