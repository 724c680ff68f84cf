/*
 * Steps the walker forward each update, then lets the probes decide on a turn.
 */
#include "game/ai/states/walking/WalkRightLeftState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

namespace {
const char* const kSource = "Scripts/AI/States/Walking/WalkRightLeftState";
}  // namespace

void WalkRightLeftState::OnUpdateState() {
  const float dt = gameObject()->runtime().time.deltaTime;
  transform().SetPosition(transform().position() + transform().right() * (moveSpeed * dt));
  // The helpers differ so that a null probe counts as no wall in the first check and as ground in
  // the second.
  if (StateSupport::Sees(blockChecker.Get()) || !StateSupport::SeesOrMissing(fallChecker.Get()))
    StateSupport::TurnAround(*this, "OnUpdateState", kSource, __LINE__);
}

}  // namespace game::AI::States
