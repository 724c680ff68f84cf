/*
 * Gives the princess her voices and a sprite that can be switched off and on; the single instance
 * is found or built on demand through a cache shared by all callers.
 */
#include "game/player/PrincessController.h"

#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"
#include "game/player/PlayerServices.h"

namespace game {

PrincessController* PrincessController::instance() {
  static engine::Ref<PrincessController> cache;
  return engine::SingletonAccess(cache, {.templatePath = "Characters/Princess", .spawnPosition = {0, -30, 0}});
}

void PrincessController::Win() { hero::PlayRandom(winVoices, gameObject()->runtime().random); }

void PrincessController::Hide() {
  // The sprite is optional, and the voice below plays even without one.
  if (spriteHolder) spriteHolder->gameObject()->SetActive(false);
  hero::PlayRandom(damageVoices, gameObject()->runtime().random);
}

void PrincessController::Show() {
  if (spriteHolder) spriteHolder->gameObject()->SetActive(true);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::PrincessController, "PrincessController",
  r.Field("spriteHolder", &game::PrincessController::spriteHolder);
  r.Field("damageVoices", &game::PrincessController::damageVoices);
  r.Field("winVoices", &game::PrincessController::winVoices);)
