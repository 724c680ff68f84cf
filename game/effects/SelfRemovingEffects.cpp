/*
 * Runs effects that end by themselves: two schedule their object's destruction as soon as they
 * awake, while the third plays a removal state and later a hide state without destroying anything.
 * The third guards itself with a flag that its own coroutine clears at the end.
 */
#include "game/effects/SelfRemovingEffects.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/combat/CombatServices.h"

namespace game {

void AutoDestroy::Awake() {
  CombatServices::PlaySfx(audioSfx);
  gameObject()->runtime().Destroy(gameObject(), destructionDelay);
}

void RemoveGroundEffect::RemoveGround() {
  // With the defaults, further calls are ignored for 5 + 2 = 7 seconds after an accepted one.
  if (removed) return;
  removed = true;
  // Looked up on the first removal, not at creation. If none is found, _Play does nothing, but the
  // sound, the shake and the timing still run.
  if (!animator) animator = GetComponent<engine::Animator>();
  CombatServices::PlaySfx(removeSfx);
  _Play("Remove");
  CombatServices::ShakeMedium();
  StartRoutine(_HideLater());
}

engine::Routine RemoveGroundEffect::_HideLater() {
  co_await engine::WaitForSeconds(delayDisable);
  _Play("Hide");
  co_await engine::WaitForSeconds(kRearmSeconds);
  removed = false;
}

void RemoveGroundEffect::_Play(const char* state) {
  if (animator) animator->Play(state);
}

namespace CombatSystem2D {

void CrashEffect::Awake() { gameObject()->runtime().Destroy(gameObject(), autoDestroyDelay); }

}  // namespace CombatSystem2D
}  // namespace game

using game::AutoDestroy;
using game::RemoveGroundEffect;
using game::CombatSystem2D::CrashEffect;
ENGINE_REGISTER_COMPONENT(AutoDestroy, "AutoDestroy",
  r.Field("destructionDelay", &AutoDestroy::destructionDelay);
  r.Field("audioSfx", &AutoDestroy::audioSfx);)
ENGINE_REGISTER_COMPONENT(RemoveGroundEffect, "RemoveGroundEffect",
  r.Field("animator", &RemoveGroundEffect::animator);
  r.Field("delayDisable", &RemoveGroundEffect::delayDisable);
  r.Field("removed", &RemoveGroundEffect::removed);
  r.Field("removeSfx", &RemoveGroundEffect::removeSfx);)
ENGINE_REGISTER_COMPONENT(CrashEffect, "CombatSystem2D.CrashEffect",
  r.Field("autoDestroyDelay", &CrashEffect::autoDestroyDelay);
  r.Field("autoDesactivateRunning", &CrashEffect::autoDesactivateRunning);)
