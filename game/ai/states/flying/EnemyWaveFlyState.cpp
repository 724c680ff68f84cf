/*
 * Feeds a cosine of the game clock to StateSupport::Translate() as the vertical part, so the phase
 * follows the clock and does not restart on entry.
 */
#include "game/ai/states/flying/EnemyWaveFlyState.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/states/StateSupport.h"

namespace game::AI::States {

void EnemyWaveFlyState::OnUpdateState() {
  const double t = gameObject()->runtime().time.time;
  StateSupport::Translate(*this, {0, static_cast<float>(std::cos(t * speed)) * amplitude});
}

}  // namespace game::AI::States
