/*
 * Answers whether a dragon is owned and buys it, with the save as the record; standard exceptions
 * from the save are logged here and not passed on.
 */
#include "game/economy/DragonObject.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "game/persistence/SaveSystem.h"

namespace game {

bool DragonObject::IsUnlocked() const {
  try {
    return SaveSystem::LoadDragonIsUnlocked(dragonId);
  } catch (const std::exception& e) {
    engine::Log::Error("DragonObject: the record of dragon ", static_cast<int>(dragonId), " cannot be read: ", e.what());
    // An unreadable record counts as not owned.
    return false;
  }
}

bool DragonObject::Unlock() {
  try {
    SaveSystem::SaveUnlockDragon(*this);
  } catch (const std::exception& e) {
    engine::Log::Error("DragonObject: dragon ", static_cast<int>(dragonId), " cannot be saved: ", e.what());
  }
  // The answer is read back from the save, so a purchase that was not recorded returns false
  // whether or not it threw.
  return IsUnlocked();
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::DragonObject, "DragonObject",
  using D = game::DragonObject;
  r.Field("dragonId", &D::dragonId);
  r.Field("dragonCost", &D::dragonCost);
  r.Field("animator", &D::animator);
  r.Field("dragonSprite", &D::dragonSprite);
  r.Field("dragonGameObject", &D::dragonGameObject);
  r.Field("tint", &D::tint);)
