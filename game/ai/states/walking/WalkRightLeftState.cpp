#include "game/ai/states/walking/WalkRightLeftState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/walking/GroundStateSupport.h"

namespace game::AI::States {

namespace {
const char* const kSource = "Scripts/AI/States/Walking/WalkRightLeftState";
}  // namespace

void TurnAround(EnemyState& state, const char* member, const char* source, int line) {
  EnemyBehaviour* b = GroundStates::BehaviourOf(state);
  if (!b) return;
  if (state.transform().eulerAngles().y != 0) {
    b->AppendLog("CHANGE DIRECTION TO 0", member, source, line);
    b->SetRotationY(0);
  } else {
    b->AppendLog("CHANGE DIRECTION TO 180", member, source, line);
    b->SetRotationY(180);
  }
}

void WalkRightLeftState::OnUpdateState() {
  const float dt = gameObject()->runtime().time.deltaTime;
  transform().SetPosition(transform().position() + transform().right() * (moveSpeed * dt));
  if (GroundStates::Sees(blockChecker.Get()) || !GroundStates::SeesOrMissing(fallChecker.Get()))
    TurnAround(*this, "OnUpdateState", kSource, __LINE__);
}

}  // namespace game::AI::States
