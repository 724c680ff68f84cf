/*
 * Makes a key lying in a level something the hero can pick up once: Awake removes it when the save
 * already counts its key as used, Start gives it the key's own sprite, and the player's touch
 * passes the key to KeyRepository before the object is destroyed.
 */
#include "game/levels/keys/KeyController.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "game/flow/Tags.h"
#include "game/levels/LevelServices.h"
#include "game/levels/keys/KeyRepository.h"

namespace game {

void KeyController::Awake() {
  if (!keyObject) {
    engine::Log::Warning("KeyController '", gameObject()->name, "' names no key (KeyController.keyObject); it gives nothing");
    return;
  }
  if (KeyRepository::KeyWasUsed(keyObject->keyId)) gameObject()->runtime().Destroy(gameObject());
}

void KeyController::Start() {
  if (keyObject && keyObject->keySprite && spriteRenderer) spriteRenderer->sprite = keyObject->keySprite;
}

void KeyController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (_taken || !keyObject || !other || !other->gameObject()->CompareTag(Tags::Player)) return;
  // Set first, so a further contact before the object is gone neither saves the key nor plays the
  // sound again.
  _taken = true;
  KeyRepository::SaveCurrentKey(keyObject);
  level::PlaySfx(takeSfx);
  gameObject()->runtime().Destroy(gameObject());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::KeyController, "KeyController",
  r.Field("keyObject", &game::KeyController::keyObject);
  r.Field("spriteRenderer", &game::KeyController::spriteRenderer);
  r.Field("takeSfx", &game::KeyController::takeSfx);)
