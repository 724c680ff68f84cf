/*
 * Heals a living hero by one heart on pick-up and refreshes the HUD.
 */
#include "game/economy/AppleController.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerServices.h"

namespace game {

// A dead hero is not brought back by fruit.
void AppleController::ObjectWasPickedUp(engine::GameObject* owner) {
  PlayerController* hero = owner ? owner->GetComponent<PlayerController>() : nullptr;
  if (!hero || hero->died) return;
  // The inner max keeps extra health: with a limit of 4, 3 becomes 4 and 4 stays, while 6 gives
  // min(7, 6) = 6 rather than dropping to 4.
  hero->health = std::min(hero->health + 1, std::max(hero->health, maxHealth));
  if (HUD* hud = hero::Hud()) hud->UpdateHearts(hero->health);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::AppleController, "AppleController",
  r.Base<game::CombatSystem2D::PickUpGameObject>();
  r.Field("maxHealth", &game::AppleController::maxHealth);)
