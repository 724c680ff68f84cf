/*
 * Tracks whether the hero stands by the merchant and opens the store on a button while he does.
 * Update tests the button against the nearness of the previous frame, then refreshes it.
 */
#include "game/economy/MerchantController.h"

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/flow/ServiceLinks.h"
#include "game/player/PlayerController.h"
#include "game/stores/StoreScreen.h"

namespace game {

void MerchantController::Awake() {
  if (hint) hint->SetActive(false);
}

void MerchantController::OnShowStore() {
  storeIsOpen = true;
  GameManager* gm = GameManager::instance();
  if (gm && gm->platformId == PlatformId::Android)
    if (ITouchControls* controls = ServiceLink<ITouchControls>::Get()) controls->HideControls();
}

void MerchantController::Update() {
  engine::Input* input = engine::Input::Current();
  if (playerNear && !storeIsOpen) {
    GameManager* gm = GameManager::instance();
    const bool android = gm && gm->platformId == PlatformId::Android;
    // Android reads the held state of Attack, while elsewhere only the frame in which Fire1 goes
    // down counts. storeIsOpen, raised in OnShowStore, stops a held button from asking again.
    storeButtonPressed = input && (android ? input->GetButton("Attack") : input->GetButtonDown("Fire1"));
    if (storeButtonPressed)
      if (StoreScreen* store = StoreScreen::instance()) store->ShowScreen();
  }
  const bool near = playerChecker && playerChecker->isTouching();
  // The hint and canAttack are written only when nearness changes, not in each frame.
  if (near == playerNear) return;
  playerNear = near;
  if (hint) hint->SetActive(near);
  // Attacking is off near the merchant, so a press meant for the store is not also an attack.
  if (PlayerController* hero = PlayerController::instance()) hero->canAttack = !near;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MerchantController, "MerchantController",
  r.Field("playerChecker", &game::MerchantController::playerChecker);
  r.Field("hint", &game::MerchantController::hint);)
