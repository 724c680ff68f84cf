/*
 * Turns physics contacts into damage. Trigger and collision callbacks follow the same path: reset
 * the collider, check canApplyDamage, find the target, filter it by layer and tag, then call
 * ApplyDamage. That method runs the subclass hooks in a fixed order, with OnTargetHit first, the
 * begin and end hooks around TakeDamage, and OnEndTargetHit last. This class sets hitted and
 * appliedDamage but does not test them, so they do not limit repeated hits here.
 */
#include "game/combat/CollideableGameObject.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/CombatServices.h"
#include "game/combat/DamageContracts.h"
#include "game/flow/ServiceLinks.h"

namespace game::CombatSystem2D {

void CollideableGameObject::InitializeComponent(const TagList& tags, LayerMask mask, int damage) {
  targetTags = tags;
  targetLayerMask = mask;
  damagePoints = damage;
}

// The sound plays each time the component is enabled, not just the first time.
void CollideableGameObject::OnEnable() { CombatServices::PlaySfx(initialSfx); }

// A collider that a hit has already switched off stays off: flipping it back on would let a
// spent bullet hit everything it still overlaps on each of the next steps.
void CollideableGameObject::_ResetContacts() {
  auto* c = GetComponent<engine::Collider2D>();
  if (!c || !c->enabled()) return;
  c->SetEnabled(false);
  c->SetEnabled(true);
}

void CollideableGameObject::OnTriggerEnter2D(engine::Collider2D* other) {
  // The reset comes before the canApplyDamage test, so contacts keep being reported while damage
  // is off, and an object still touching can be hit once it is turned on.
  _ResetContacts();
  if (!canApplyDamage) return;
  ContactTarget t = TargetOf(other);
  if (IsTarget(t, targetLayerMask, targetTags)) ApplyDamage(t.object);
}

void CollideableGameObject::OnCollisionEnter2D(const engine::Collision2D& c) {
  _ResetContacts();
  if (!canApplyDamage) return;
  ContactTarget t = TargetOf(c);
  // The log line below reads tagObject, so an empty target has to leave first.
  if (!t) return;
  engine::Log::Info("oncollision layers ", t.tagObject->layer());
  if (IsTarget(t, targetLayerMask, targetTags)) ApplyDamage(t.object);
}

void CollideableGameObject::ApplyDamage(engine::GameObject* target) {
  hitted = true;
  OnTargetHit();
  // The impact sound depends on the effect: with no effect path, or with this object inactive by
  // now (OnTargetHit may have done that), neither is played.
  if (!impactEffect.empty() && gameObject()->activeInHierarchy()) {
    CombatServices::PlaySfx(impactSfx);
    CombatServices::Spawn(impactEffect, transform().position());
  }
  // A target that is null or has no IDamageReporter still counts as a hit: only the damage and its
  // two hooks are skipped.
  if (target) {
    if (auto* r = target->GetComponent<IDamageReporter>()) {
      // OnBeginApplyDamage is subclass code and may destroy the target, so the reporter is held in
      // a Ref and resolved again before use. OnEndApplyDamage runs even if it has gone.
      engine::Ref<IDamageReporter> reporter = RefTo(r);
      OnBeginApplyDamage();
      if (IDamageReporter* live = reporter.Get()) live->TakeDamage(damagePoints);
      OnEndApplyDamage();
    }
  }
  appliedDamage = true;
  OnEndTargetHit();
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::CollideableGameObject;
ENGINE_REGISTER_COMPONENT(CollideableGameObject, "CombatSystem2D.CollideableGameObject",
  r.Field("impactEffect", &CollideableGameObject::impactEffect);
  r.Field("initialSfx", &CollideableGameObject::initialSfx);
  r.Field("impactSfx", &CollideableGameObject::impactSfx);
  r.Field("damagePoints", &CollideableGameObject::damagePoints);
  r.Field("targetLayerMask", &CollideableGameObject::targetLayerMask);
  r.Field("targetTags", &CollideableGameObject::targetTags);
  r.Field("appliedDamage", &CollideableGameObject::appliedDamage);
  r.Field("hitted", &CollideableGameObject::hitted);
  r.Field("canApplyDamage", &CollideableGameObject::canApplyDamage);)
