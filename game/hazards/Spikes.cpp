/*
 * Runs a timed kill zone as two routines that hand over to each other through flags. Update, idle
 * until _Activate sets active, starts _Show or _Hide when its flag is up; each routine lowers its
 * own flag first and raises the other's after its wait. _Show raises canApplyDamage for the length
 * of its wait, and the trigger callback kills only while that is up.
 */
#include "game/hazards/Spikes.h"

#include "engine/content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/CombatServices.h"
#include "game/combat/DamageContracts.h"

namespace game {

void Spikes::Awake() {
  active = false;
  if (animator) animator->speed = 0;
  StartRoutine(_Activate());
}

engine::Routine Spikes::_Activate() {
  co_await engine::WaitForSeconds(activationDelay);
  active = true;
  if (animator) animator->speed = 1;
}

void Spikes::Update() {
  if (!active) return;
  if (showSpikes) StartRoutine(_Show());
  if (hideSpikes) StartRoutine(_Hide());
}

engine::Routine Spikes::_Show() {
  // Lowered before the wait: left up, it would make Update start another showing every frame.
  showSpikes = false;
  _ResetCollider();
  canApplyDamage = true;
  _Play("ShowSpikes");
  CombatServices::PlaySfx(showSfx);
  co_await engine::WaitForSeconds(activeDuration);
  hideSpikes = true;
  canApplyDamage = false;
}

engine::Routine Spikes::_Hide() {
  hideSpikes = false;
  _Play("HideSpikes");
  co_await engine::WaitForSeconds(desactiveDuration);
  showSpikes = true;
}

void Spikes::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* go = other->gameObject();
  if ((go->CompareTag("Player") || go->CompareTag("Enemy")) && canApplyDamage) {
    if (auto* d = go->GetComponent<IDamage>()) d->ForceDie();
    _ResetCollider();
  }
}

void Spikes::_ResetCollider() {
  auto* c = GetComponent<engine::Collider2D>();
  // A collider that is already off stays off; otherwise switching it off and on makes a standing
  // overlap count as a new entry.
  if (!c || !c->enabled()) return;
  c->SetEnabled(false);
  c->SetEnabled(true);
}

void Spikes::_Play(const char* state) {
  if (animator) animator->Play(state);
}

}  // namespace game

using game::Spikes;
ENGINE_REGISTER_COMPONENT(Spikes, "Spikes",
  r.Field("activationDelay", &Spikes::activationDelay);
  r.Field("activeDuration", &Spikes::activeDuration);
  r.Field("desactiveDuration", &Spikes::desactiveDuration);
  r.Field("animator", &Spikes::animator);
  r.Field("active", &Spikes::active);
  r.Field("showSpikes", &Spikes::showSpikes);
  r.Field("hideSpikes", &Spikes::hideSpikes);
  r.Field("canApplyDamage", &Spikes::canApplyDamage);
  r.Field("showSfx", &Spikes::showSfx);)
