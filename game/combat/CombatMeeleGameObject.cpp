/*
 * Opens a hit box for a time and damages what touches it. Attack with a delay runs the whole
 * window in _Attack, while Attack(duration) uses EnableCollider and a delayed DisableCollider;
 * both switch the collider through _SetHitBox. A contact that passes the target filter is first
 * reported to the listener and then goes to ApplyDamage. There appliedDamage decides whether the
 * weapon can still hurt, and targetDamage can restrict it to one chosen object.
 */
#include "game/combat/CombatMeeleGameObject.h"

#include <box2d/box2d.h>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/CombatServices.h"

namespace game::CombatSystem2D {

// Starts with the hit box closed, so touching the weapon before an attack does nothing. Earlier
// values of _collider, appliedDamage and parentGameObject are overwritten here.
void CombatMeeleGameObject::Awake() {
  _collider = GetComponent<engine::Collider2D>();
  appliedDamage = false;
  _SetHitBox(false);
  parentGameObject = gameObject();
}

void CombatMeeleGameObject::_SetHitBox(bool on) {
  engine::Collider2D* c = _collider.Get();
  if (!c) return;
  c->SetEnabled(on);
  // A wielder standing still has a sleeping body, which makes no new contacts with a resting
  // target: wake it so the opened hit box meets what it covers.
  if (on)
    if (engine::Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->body()) rb->body()->SetAwake(true);
}

void CombatMeeleGameObject::Initialize(IDamageReporter* listener, engine::GameObject*) {
  if (forceEnableForever) {
    // Looks the collider up again in case Awake has not filled it yet; without it _SetHitBox would
    // do nothing.
    if (!_collider) _collider = GetComponent<engine::Collider2D>();
    _SetHitBox(true);
  }
  SetWeaponCombatListener(listener);
  // With forceEnableForever this call has no effect, so the box opened above stays open; otherwise
  // it makes sure the box is closed.
  DisableCollider(0);
}

void CombatMeeleGameObject::Attack() { Attack(attackDelay, attackDuration); }

void CombatMeeleGameObject::Attack(float delay, float duration) {
  // Clears only the record of damaged objects. appliedDamage is left alone, so this form of Attack
  // does not re-arm a spent weapon.
  appliedDamageObjects.clear();
  StartRoutine(_Attack(delay, duration));
}

void CombatMeeleGameObject::Attack(float duration) {
  CombatServices::PlaySfx(weaponSfx);
  // Opening comes at once and only the closing is timed; feedbackEffect is not used in this form.
  EnableCollider();
  DisableCollider(duration);
}

void CombatMeeleGameObject::StopAttack() { DisableCollider(0); }
void CombatMeeleGameObject::StopAttack(float delay) { DisableCollider(delay); }
// Closes within the call and even with forceEnableForever, while StopAttack goes through
// DisableCollider, which respects that flag and uses a routine.
void CombatMeeleGameObject::ForceDisable() { _SetHitBox(false); }

void CombatMeeleGameObject::EnableCollider() {
  // This reset is what re-arms the weapon; the overload with a delay opens the box without it.
  appliedDamage = false;
  _SetHitBox(true);
}

void CombatMeeleGameObject::EnableCollider(float delay) { StartRoutine(_EnableLater(delay)); }

void CombatMeeleGameObject::DisableCollider(float delay) {
  // Each call starts its own timer and does not cancel earlier ones.
  if (!forceEnableForever) StartRoutine(_DisableLater(delay));
}

engine::Routine CombatMeeleGameObject::_EnableLater(float delay) {
  co_await engine::WaitForSeconds(delay);
  _SetHitBox(true);
}

engine::Routine CombatMeeleGameObject::_DisableLater(float delay) {
  co_await engine::WaitForSeconds(delay);
  _SetHitBox(false);
}

// With the default 0.4 and 0.3 the sound plays at 0 s, the box and the feedback effect come on at
// 0.4 s and go off at 0.7 s.
engine::Routine CombatMeeleGameObject::_Attack(float delay, float duration) {
  CombatServices::PlaySfx(weaponSfx);
  co_await engine::WaitForSeconds(delay);
  _SetHitBox(true);
  if (engine::GameObject* fx = feedbackEffect.Get()) fx->SetActive(true);
  co_await engine::WaitForSeconds(duration);
  _SetHitBox(false);
  // The effect is resolved again because it may have been destroyed during the wait.
  if (engine::GameObject* fx = feedbackEffect.Get()) fx->SetActive(false);
}

// Undoes the detaching done in ApplyDamage: the damage effect goes back under the weapon when a
// new target is registered or a scene load starts. If either object is missing, nothing happens.
void CombatMeeleGameObject::_Reattach() {
  engine::GameObject* parent = parentGameObject.Get();
  engine::GameObject* fx = damageEffect.Get();
  if (parent && fx) fx->transform().SetParent(&parent->transform());
}

void CombatMeeleGameObject::SetTargetDamage(engine::GameObject* target) {
  targetDamage = target;
  _Reattach();
}

void CombatMeeleGameObject::OnLoadSceneStart() { _Reattach(); }

void CombatMeeleGameObject::OnTriggerEnter2D(engine::Collider2D* other) {
  ContactTarget t = TargetOf(other);
  if (!IsTarget(t, targetLayerMask, targetTags)) return;
  // The listener is told before ApplyDamage decides, so it also hears of contacts that cause no
  // damage, such as those of a spent weapon.
  OnHitTarget();
  ApplyDamage(t.object);
}

void CombatMeeleGameObject::OnCollisionEnter2D(const engine::Collision2D& c) {
  ContactTarget t = TargetOf(c);
  if (!t) return;
  engine::Log::Info("oncollision layers ", t.tagObject->layer());
  if (!IsTarget(t, targetLayerMask, targetTags)) return;
  OnHitTarget();
  ApplyDamage(t.object);
}

void CombatMeeleGameObject::ApplyDamage(engine::GameObject* target) {
  if (!target) return;
  auto* reporter = target->GetComponent<IDamageReporter>();
  engine::Log::Info(TAG_LOG, " ApplyDamage try apply damage takeFromTarget: ", takeFromTarget ? "True" : "False",
                    " appliedDamage: ", appliedDamage ? "True" : "False", " ");
  // Leaving here or at the next test does not use the weapon up: appliedDamage and targetDamage
  // keep their values.
  if (!reporter || appliedDamage) return;
  // With takeFromTarget set and no target registered, the null does not match, so nobody is
  // damaged.
  if (takeFromTarget && targetDamage.Get() != target) return;
  engine::Log::Info(TAG_LOG, " ApplyDamage TRY TO APPLY");
  engine::GameObject* fx = damageEffect.Get();
  if (putEffectOnTarget) {
    // Without a registered target the effect goes to the object being damaged.
    engine::GameObject* anchor = targetDamage ? targetDamage.Get() : target;
    // The offset is added in world axes and z is set to 0: a target at (5, 2) with an offset of
    // (0, 1) puts the effect at (5, 3, 0).
    engine::Vec3 at{anchor->transform().position().x + damageOffset.x,
                    anchor->transform().position().y + damageOffset.y, 0};
    if (fx) {
      engine::Log::Info(TAG_LOG, " ApplyDamage change position damageEffect");
      // Detached first, so the effect stays where the hit landed instead of moving with the
      // weapon.
      fx->transform().SetParent(nullptr);
      fx->transform().SetPosition(at);
      fx->SetActive(true);
    }
    CombatServices::Spawn(impactEffectPrefab, at);
  } else if (fx) {
    fx->SetActive(true);
  }
  engine::Ref<IDamageReporter> live = RefTo(reporter);
  // Recorded before TakeDamage, which may destroy the target. A forceEnableForever weapon can add
  // the same object more than once.
  appliedDamageObjects.emplace_back(target);
  live->TakeDamage(damagePoints);
  engine::Log::Info(TAG_LOG, " TakeDamage TRY TO APPLY");
  // A forceEnableForever weapon is not marked as spent, so each new contact can hurt again.
  if (!forceEnableForever) appliedDamage = true;
  // A registered target lasts for one damaging hit; with takeFromTarget, SetTargetDamage must be
  // called again before the next.
  targetDamage.Reset();
}

}  // namespace game::CombatSystem2D

using game::CombatSystem2D::CombatMeeleGameObject;
ENGINE_REGISTER_COMPONENT(CombatMeeleGameObject, "CombatSystem2D.CombatMeeleGameObject",
  r.Base<game::CombatSystem2D::CombatGameObject>();
  r.Field("TAG_LOG", &CombatMeeleGameObject::TAG_LOG);
  r.Field("attackDelay", &CombatMeeleGameObject::attackDelay);
  r.Field("attackDuration", &CombatMeeleGameObject::attackDuration);
  r.Field("feedbackEffect", &CombatMeeleGameObject::feedbackEffect);
  r.Field("damageEffect", &CombatMeeleGameObject::damageEffect);
  r.Field("_collider", &CombatMeeleGameObject::_collider);
  r.Field("appliedDamage", &CombatMeeleGameObject::appliedDamage);
  r.Field("forceEnableForever", &CombatMeeleGameObject::forceEnableForever);
  r.Field("weaponSfx", &CombatMeeleGameObject::weaponSfx);
  r.Field("damageOffset", &CombatMeeleGameObject::damageOffset);
  r.Field("appliedDamageObjects", &CombatMeeleGameObject::appliedDamageObjects);
  r.Field("takeFromTarget", &CombatMeeleGameObject::takeFromTarget);
  r.Field("impactEffectPrefab", &CombatMeeleGameObject::impactEffectPrefab);
  r.Field("putEffectOnTarget", &CombatMeeleGameObject::putEffectOnTarget);
  r.Field("targetDamage", &CombatMeeleGameObject::targetDamage);
  r.Field("parentGameObject", &CombatMeeleGameObject::parentGameObject);)
