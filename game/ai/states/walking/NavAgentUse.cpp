/*
 * Fetches the agent once and configures it then.
 */
#include "game/ai/states/walking/NavAgentUse.h"

#include "game/ai/enemies/EnemyState.h"

namespace game::GroundStates {

engine::NavMeshAgent2D* TakeAgent(EnemyState& state, engine::Ref<engine::NavMeshAgent2D>& agent, float speed) {
  // Setup runs only while the ref is empty, so a later call with another speed leaves the agent's
  // speed alone.
  if (!agent) {
    agent = state.GetComponent<engine::NavMeshAgent2D>();
    if (engine::NavMeshAgent2D* a = agent.Get()) {
      a->updateRotation = false;
      a->updateUpAxis = false;
      a->speed = speed;
    }
  }
  return agent.Get();
}

}  // namespace game::GroundStates
