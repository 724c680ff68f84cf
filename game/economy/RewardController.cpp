#include "game/economy/RewardController.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerController.h"

namespace game {

void RewardController::Awake() {
  destroyDelay = kLockOut;
  InitializeComponent();
  _StartStopSequence();
}

void RewardController::OnEnable() { _StartStopSequence(); }

void RewardController::_StartStopSequence() {
  if (stopped) return;
  stopped = true;
  StartRoutine(economy::StopAfterFlight(gameObject()));
}

// Stopping every sequence here also ends a lock-out still running: a reward that starts
// falling within its first 0.4 s can no longer be taken.
void RewardController::FixedUpdate() {
  if (isTouching() || isFalling) return;
  isFalling = true;
  StopAllRoutines();
  StartRoutine(economy::FallAndVanish(gameObject()));
}

void RewardController::ObjectWasPickedUp(engine::GameObject* owner) {
  PlayerController* hero = owner ? owner->GetComponent<PlayerController>() : nullptr;
  if (!hero) hero = PlayerController::instance();
  if (hero) hero->GiveGold();
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RewardController, "RewardController",
  r.Base<game::CombatSystem2D::PickUpGameObject>();
  r.Field("layerGt", &game::RewardController::layerGt);
  r.Field("isFalling", &game::RewardController::isFalling);
  r.Field("stopped", &game::RewardController::stopped);)
