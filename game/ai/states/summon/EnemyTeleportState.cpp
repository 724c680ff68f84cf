/*
 * Picks a destination, leaves an effect behind, hides the visible body and then moves the enemy.
 * OnEnterState() starts the routine that does all this, and OnExitState() clears the look target
 * and switches the reporter back on. With the default delay the move comes 1.5 s after entry.
 */
#include "game/ai/states/summon/EnemyTeleportState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/ai/enemies/EnemyBehaviour.h"
#include "game/ai/states/StateSupport.h"
#include "game/ai/states/summon/SummonSupport.h"

namespace game::AI::States {

void EnemyTeleportState::OnEnterState() {
  ++_entry;
  StartRoutine(_Teleport());
}

engine::GameObject* EnemyTeleportState::_Body() const {
  InvisibleReporter* reporter = invisibleReporter.Get();
  if (!reporter || reporter->gameObject() == gameObject()) return nullptr;
  return reporter->gameObject();
}

void EnemyTeleportState::ChooseDestination() {
  engine::Random& random = gameObject()->runtime().random;
  const std::optional<engine::Vec3> hero = StateSupport::HeroPosition();
  if (teleportNextToPlayer) {
    if (!hero) {
      teleportPosition = transform().position().xy();
      return;
    }
    const float sx = StateSupport::RandomSign(random, -1, 1);
    // With the hero at x 50 and an offset of 10, the distance is 3 to 10, so the enemy lands at 40
    // to 47 or 53 to 60, not on top of him.
    const float x = hero->x + sx * random.Range(0.3f * teleportOffset.x, teleportOffset.x);
    float y = transform().position().y;
    if (canFly) {
      const float sy = StateSupport::RandomSign(random, -1, 1);
      y = hero->y + sy * random.Range(0.3f * teleportOffset.y, teleportOffset.y);
    }
    teleportPosition = {x, y};
    return;
  }
  teleportPosition = wayPointsManager ? wayPointsManager->GetRandomPoint() : transform().position().xy();
}

engine::Routine EnemyTeleportState::_Teleport() {
  const unsigned entry = _entry;
  // Switched off before the body is hidden, so that the hiding does not count as leaving the view.
  if (InvisibleReporter* reporter = invisibleReporter.Get()) reporter->Desactivate();
  // The point is fixed before the waits, so the hero's later movement does not change it.
  ChooseDestination();
  if (engine::GameObject* effect = teleportEffect.Get()) {
    effect->transform().SetPosition(transform().position());
    // Detached so that the effect stays behind when the enemy moves.
    effect->transform().SetParent(nullptr);
    effect->SetActive(true);
  }
  co_await engine::WaitForSeconds(teleportDelay);
  // Held as a Ref because it is used again after a wait, and tested again there.
  engine::Ref<engine::GameObject> body = _Body();
  if (body) body->SetActive(false);
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->SetLookAtPlayer();
  co_await engine::WaitForSeconds(kHiddenTime);
  if (body) body->SetActive(true);
  transform().SetPosition({teleportPosition.x, teleportPosition.y, 0});
  if (InvisibleReporter* reporter = invisibleReporter.Get()) reporter->Activate();
  // With a positive stateExitTime the exit time ends the state instead.
  if (stateExitTime <= 0) SummonSupport::FinishIfStillRunning(*this, entry == _entry);
}

void EnemyTeleportState::OnExitState() {
  if (EnemyBehaviour* b = StateSupport::BehaviourOf(*this)) b->targetToLook.Reset();
  if (InvisibleReporter* reporter = invisibleReporter.Get()) reporter->Activate();
}

}  // namespace game::AI::States
