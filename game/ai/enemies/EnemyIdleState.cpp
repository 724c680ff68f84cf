#include "game/ai/enemies/EnemyIdleState.h"

#include "engine/content/Registry.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/walking/GroundStateSupport.h"

namespace game::AI::States {

void EnemyIdleState::OnEnterState() {
  if (_rigidbody2D) _rigidbody2D->SetVelocity({0, 0});
  LayerChecker* probe = groundChecker.Get();
  if (!probe) return;
  const bool onGround = probe->isTouching();
  if (EnemyBehaviour* b = GroundStates::BehaviourOf(*this)) b->PlayAnimation(onGround ? idleGround : idleFly);
}

}  // namespace game::AI::States

using game::AI::States::EnemyIdleState;
ENGINE_REGISTER_COMPONENT(EnemyIdleState, "AI.States.EnemyIdleState", r.Base<game::EnemyState>();
                          GROUND_STATE_CLIP_FIELD(EnemyIdleState, "idleGround", idleGround);
                          GROUND_STATE_CLIP_FIELD(EnemyIdleState, "idleFly", idleFly);
                          r.Field("groundChecker", &EnemyIdleState::groundChecker);)
