/*
 * Stops the enemy's body on entry, then lets one query of the ground probe choose the clip.
 */
#include "game/ai/enemies/EnemyIdleState.h"

#include "engine/content/Registry.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyIdleState::OnEnterState() {
  StateSupport::StopBody(*this);
  LayerChecker* probe = groundChecker.Get();
  // Without a probe neither clip is chosen, and the state's own animationClip, started before
  // OnEnterState, is left as it is.
  if (!probe) return;
  const bool onGround = probe->isTouching();
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->PlayAnimation(onGround ? idleGround : idleFly);
}

}  // namespace game::AI::States

using game::AI::States::EnemyIdleState;
// Base brings in the fields shared by the states, such as the exit time.
ENGINE_REGISTER_COMPONENT(EnemyIdleState, "AI.States.EnemyIdleState", r.Base<game::EnemyState>();
                          r.Field("idleGround", &EnemyIdleState::idleGround);
                          r.Field("idleFly", &EnemyIdleState::idleFly);
                          r.Field("groundChecker", &EnemyIdleState::groundChecker);)
