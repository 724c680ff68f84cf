/*
 * Passes a hit on to the target's IWeakPointReporter, looked up afresh each time; both overloads
 * end in the one-argument version, so the hit position is dropped, and without a target or
 * reporter only the blink happens.
 */
#include "game/ai/final_bosses/weak_points/WeakPoint.h"

#include "engine/core/GameObject.h"
#include "game/ai/enemies/EnemyInterfaces.h"

namespace game {

void WeakPoint::TakeDamage(int damagePoints, engine::Vec2) { TakeDamage(damagePoints); }

void WeakPoint::TakeDamage(int damagePoints) {
  if (damageFeedbackEffect) damageFeedbackEffect->PlayBlinkDamageEffect(kBlinkSeconds);
  engine::GameObject* target = targetDamage.Get();
  if (auto* reporter = target ? target->GetComponent<IWeakPointReporter>() : nullptr)
    reporter->TakeDamageFromWeakPoint(damagePoints);
}

}  // namespace game
