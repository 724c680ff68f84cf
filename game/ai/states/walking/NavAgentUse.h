#pragma once
// The navigation agent of a state's object, taken on first use: its own turning is switched
// off (the behaviour does the facing) and it gets the state's speed.
#include "engine/physics/NavMeshAgent2D.h"

namespace game {
class EnemyState;
}

namespace game::GroundStates {

// Null when the object has no agent; `agent` keeps the one found.
engine::NavMeshAgent2D* TakeAgent(EnemyState& state, engine::Ref<engine::NavMeshAgent2D>& agent, float speed);

}  // namespace game::GroundStates
