#pragma once
// WeakPoint: a hittable part of a boss (a crystal, an eye) that passes every hit on to the
// enemy it protects. An enemy with `useWeakPoints` ignores ordinary hits, so its weak points
// are the only way to hurt it. The point blinks on each hit whether or not its enemy is
// still there.
#include "engine/core/Component.h"
#include "game/combat/DamageContracts.h"
#include "game/effects/DamageFeedbackEffect.h"

namespace game {

class WeakPoint : public engine::Component, public IDamageReporter {
  ENGINE_CLASS(WeakPoint)

 public:
  static constexpr float kBlinkSeconds = 0.2f;

  engine::Ref<DamageFeedbackEffect> damageFeedbackEffect;
  engine::Ref<engine::GameObject> targetDamage;  // carries the protected IWeakPointReporter

  void TakeDamage(int damagePoints, engine::Vec2 damagePoint) override;
  void TakeDamage(int damagePoints) override;
  void Die() override {}
};

}  // namespace game
