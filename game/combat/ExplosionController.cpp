/*
 * Runs a blast from its sound to its removal. Enabling the object starts the countdown that
 * destroys it, while contact notifications deal damage independently of that countdown, each
 * passing its contact to _Damage for filtering.
 */
#include "game/combat/ExplosionController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/combat/CombatServices.h"
#include "game/combat/DamageContracts.h"

namespace game::CombatSystem2D {

void ExplosionController::Awake() { CombatServices::PlaySfx(initSfx); }

void ExplosionController::OnEnable() { StartRoutine(_RunAutodesactivation()); }

engine::Routine ExplosionController::_RunAutodesactivation() {
  // A countdown started while another is running is held back for a single frame and then waits
  // its own full delay. It does not wait for the first to finish, so with equal delays the earlier
  // one destroys the object.
  if (autoDesactivateRunning) co_await engine::NextFrame();
  autoDesactivateRunning = true;
  co_await engine::WaitForSeconds(autoDesactivateDelay);
  autoDesactivateRunning = false;
  gameObject()->runtime().Destroy(gameObject());
}

// Ends the blast without waiting for the countdown.
void ExplosionController::Disable() { gameObject()->runtime().Destroy(gameObject()); }

void ExplosionController::_Damage(const ContactTarget& t) {
  if (!IsTarget(t, targetDamageLayerMask, targetDamageTags)) return;
  // A valid target without a reporter on this object is passed over silently.
  if (auto* r = t.object->GetComponent<IDamageReporter>()) r->TakeDamage(damagePoints);
}

void ExplosionController::OnTriggerEnter2D(engine::Collider2D* other) {
  ContactTarget t = TargetOf(other);
  // An empty contact has to leave here, because the log line reads a name through it.
  if (!t) return;
  engine::Log::Info("oncollision layers ", t.object->name);
  _Damage(t);
}

void ExplosionController::OnCollisionEnter2D(const engine::Collision2D& c) {
  ContactTarget t = TargetOf(c);
  if (!t) return;
  // The name logged is that of tagObject, whereas _Damage looks for the reporter on object.
  engine::Log::Info("oncollision layers ", t.tagObject->name);
  _Damage(t);
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::ExplosionController;
ENGINE_REGISTER_COMPONENT(ExplosionController, "CombatSystem2D.ExplosionController",
  r.Field("initSfx", &ExplosionController::initSfx);
  r.Field("autoDesactivateDelay", &ExplosionController::autoDesactivateDelay);
  r.Field("targetDamageLayerMask", &ExplosionController::targetDamageLayerMask);
  r.Field("targetDamageTags", &ExplosionController::targetDamageTags);
  r.Field("targetDamageOptions", &ExplosionController::targetDamageOptions);
  r.Field("damagePoints", &ExplosionController::damagePoints);
  r.Field("autoDesactivateRunning", &ExplosionController::autoDesactivateRunning);)
