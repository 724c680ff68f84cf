/*
 * Registers the component by name and exposes its one string field, gameObjectId.
 */
#include "game/persistence/PersistentGameObject.h"

#include "engine/content/Registry.h"

ENGINE_REGISTER_COMPONENT(game::PersistentGameObject, "PersistentGameObject",
  r.Field("gameObjectId", &game::PersistentGameObject::gameObjectId);)
