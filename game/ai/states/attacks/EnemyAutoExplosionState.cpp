/*
 * Blows the enemy up a set time after its probe first touches something: the update starts one
 * fuse routine, which plays the warning, waits, spawns the explosion and destroys the object.
 */
#include "game/ai/states/attacks/EnemyAutoExplosionState.h"

#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"
#include "game/combat/CombatServices.h"

namespace game::AI::States {

void EnemyAutoExplosionState::OnUpdateState() {
  if (StateSupport::Sees(enemyActivationVision.Get()) && !awakening) {
    // Nothing here clears the flag, so later updates cannot start a second fuse, even if the probe
    // loses contact.
    awakening = true;
    StartRoutine(_Fuse());
  }
}

engine::Routine EnemyAutoExplosionState::_Fuse() {
  EnemyBehaviour* b = StateSupport::BehaviourOf(*this);
  if (b) b->PlayAnimation(awakeAnimation);
  if (DamageFeedbackEffect* blink = b ? b->GetDamageFeedbackEffect() : nullptr) blink->PlayBlinkDamageEffect();
  co_await engine::WaitForSeconds(destroyDuration);
  // Looked up again because the pointer from before the wait may no longer hold.
  b = StateSupport::BehaviourOf(*this);
  if (DamageFeedbackEffect* blink = b ? b->GetDamageFeedbackEffect() : nullptr) blink->StopBlinkDamageEffect();
  const engine::Vec2 at = b ? b->GetMassCenter() : transform().position().xy();
  if (!explosionPrefab.empty()) CombatServices::Spawn(explosionPrefab, {at.x, at.y, 0});
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game::AI::States
