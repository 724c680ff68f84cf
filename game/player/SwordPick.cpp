/*
 * Gives the hero a sword when an object tagged as the player enters the trigger, then destroys the
 * pickup.
 */
#include "game/player/SwordPick.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/flow/Tags.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerServices.h"

namespace game {

void SwordPick::OnTriggerEnter2D(engine::Collider2D* other) {
  // Destruction is deferred, so the pending check stops a second contact from giving another
  // sword.
  if (!other || !other->gameObject()->CompareTag(Tags::Player) || gameObject()->isPendingDestroy()) return;
  hero::PlaySfx(swordSfx);
  if (PlayerController* hero = PlayerController::instance()) hero->GiveSword();
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::SwordPick, "SwordPick", r.Field("swordSfx", &game::SwordPick::swordSfx);)
