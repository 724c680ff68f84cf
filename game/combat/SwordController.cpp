/*
 * Deals damage through a trigger collider that is enabled only for part of an attack. Awake finds
 * the collider and disables it, Attack plays the sound and starts a routine that opens and closes
 * it, and OnTriggerEnter2D damages what enters with the target tag.
 */
#include "game/combat/SwordController.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/CombatServices.h"
#include "game/combat/DamageContracts.h"
#include "game/flow/Tags.h"

namespace game {

void SwordController::Awake() {
  collider2D = GetComponent<engine::Collider2D>();
  _SetHitBox(false);
}

void SwordController::_SetHitBox(bool on) {
  if (engine::Collider2D* c = collider2D.Get()) c->SetEnabled(on);
}

void SwordController::Attack(float delay, float attackDuration) {
  CombatServices::PlaySfx(weaponSfx);
  StartRoutine(_Attack(delay, attackDuration));
}

engine::Routine SwordController::_Attack(float delay, float attackDuration) {
  // With delay 0.3 and attackDuration 0.2 the box opens at 0.3 and closes at 0.5; at 0.7 the
  // collider is looked up again and disabled once more.
  co_await engine::WaitForSeconds(delay);
  _SetHitBox(true);
  co_await engine::WaitForSeconds(attackDuration);
  _SetHitBox(false);
  co_await engine::WaitForSeconds(attackDuration);
  collider2D = GetComponent<engine::Collider2D>();
  _SetHitBox(false);
}

void SwordController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->gameObject()->tag != TagName(targetTag)) return;
  // A target with the right tag but no IDamageReporter takes no damage, yet the hit sound still
  // plays.
  if (auto* r = other->gameObject()->GetComponent<IDamageReporter>()) r->TakeDamage(damagePoints);
  CombatServices::PlaySfx(damageSfx);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SwordController, "SwordController",
  r.Field("damagePoints", &game::SwordController::damagePoints);
  r.Field("targetTag", &game::SwordController::targetTag);
  r.Field("collider2D", &game::SwordController::collider2D);
  r.Field("weaponSfx", &game::SwordController::weaponSfx);
  r.Field("damageSfx", &game::SwordController::damageSfx);)

ENGINE_REGISTER_COMPONENT(game::CombatSystem2D::MeleeCombatWeapon, "CombatSystem2D.MeleeCombatWeapon", (void)r;)
