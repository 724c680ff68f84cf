/*
 * Provides the shared SpellsRepository through SingletonAccess, handing it a function-local static
 * reference that lasts from one call to the next.
 */
#include "game/combat/SpellsRepository.h"

#include "engine/content/Registry.h"
#include "engine/core/Singleton.h"

namespace game {

SpellsRepository* SpellsRepository::instance() {
  static engine::Ref<SpellsRepository> cache;
  return engine::SingletonAccess(cache, {.searchEveryAccess = true, .templatePath = kTemplate, .surviveLoads = true});
}

}  // namespace game

using game::SpellsRepository;
ENGINE_REGISTER_COMPONENT(SpellsRepository, "SpellsRepository")
