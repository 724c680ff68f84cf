/*
 * Runs the sword's swing: Attack plays a swoosh and starts a routine that enables the collider for
 * a time window. Contacts made while it is open arrive through the trigger or the collision
 * callback. Both lead to ApplyDamage, which filters the target and passes the damage to its
 * IDamageReporter.
 */
#include "game/player/SwordController.h"

#include <box2d/box2d.h>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/DamageContracts.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerServices.h"

namespace game::CombatSystem2D {

void SwordController::Awake() {
  _collider2D = GetComponent<engine::Collider2D>();
  // The hit box starts closed, so that touching an enemy before the first swing does no damage.
  _SetHitBox(false);
}

void SwordController::_SetHitBox(bool on) {
  engine::Collider2D* c = _collider2D.Get();
  if (!c) return;
  c->SetEnabled(on);
  // A hero standing still has a sleeping body, and a sleeping body makes no new contacts
  // with a resting target: wake it so the opened hit box meets what it covers.
  if (on)
    if (engine::Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->body()) rb->body()->SetAwake(true);
}

void SwordController::Attack(float delay, float attackDuration) {
  hero::PlayRandom(swooshSfx, gameObject()->runtime().random);
  StartRoutine(_Attack(delay, attackDuration));
}

// With delay 0.1 and attackDuration 0.2 the hit box opens at about 0.1 s and closes at 0.3 s; at
// 0.5 s the collider is looked up again and closed once more.
engine::Routine SwordController::_Attack(float delay, float attackDuration) {
  co_await engine::WaitForSeconds(delay);
  _SetHitBox(true);
  co_await engine::WaitForSeconds(attackDuration);
  _SetHitBox(false);
  co_await engine::WaitForSeconds(attackDuration);
  _collider2D = GetComponent<engine::Collider2D>();
  _SetHitBox(false);
}

void SwordController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other) ApplyDamage(other->gameObject());
}

// The other side's body's object, or the collider's own object for a static collider.
void SwordController::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (engine::Transform* t = c.transform()) ApplyDamage(t->gameObject());
}

void SwordController::ApplyDamage(engine::GameObject* target) {
  if (!target) return;
  const bool qualifies = target->CompareTag(TagName(targetTag)) || target->CompareTag(Tags::Breakable);
  // A target needs both a fitting tag and a reporter; otherwise neither sound nor damage follows.
  auto* reporter = target->GetComponent<IDamageReporter>();
  if (!qualifies || !reporter) return;
  hero::PlayRandom(damageSfx, gameObject()->runtime().random);
  // Without a damage point the sword's own position is reported as the place of the hit.
  const engine::Vec2 point = damagePoint ? damagePoint->transform().position().xy() : transform().position().xy();
  reporter->TakeDamage(damagePoints, point);
}

}  // namespace game::CombatSystem2D

ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::SwordController, "CombatSystem2D.SwordController",
  r.Field("damagePoints", &game::CombatSystem2D::SwordController::damagePoints);
  r.Field("targetTag", &game::CombatSystem2D::SwordController::targetTag);
  r.Field("swooshSfx", &game::CombatSystem2D::SwordController::swooshSfx);
  r.Field("damageSfx", &game::CombatSystem2D::SwordController::damageSfx);
  r.Field("damagePoint", &game::CombatSystem2D::SwordController::damagePoint);)
