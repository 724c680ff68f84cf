/*
 * Connects the saved key state with the key assets and the HUD icon. The save holds only a KeyId,
 * so LoadCurrentKey turns it back into a KeyObject by searching `keys`. Save errors are logged
 * here and replaced by a default, so callers get no exception from the save calls.
 */
#include "game/levels/keys/KeyRepository.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/levels/LevelServices.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/HUD.h"

namespace game {

namespace {
// Does nothing without a HUD. A null key is shown as KeyId::None with no sprite.
void ShowKeyOnHud(const KeyObject* key) {
  HUD* hud = level::Hud();
  if (!hud) return;
  if (key) hud->UpdateKeyImage(key->keyId, key->keySprite);
  else hud->UpdateKeyImage(KeyId::None, nullptr);
}
}  // namespace

KeyRepository* KeyRepository::instance() {
  static engine::Ref<KeyRepository> cache;
  return engine::SingletonAccess(cache,
                                 {.searchEveryAccess = true, .templatePath = "Keys/KeyRepository", .surviveLoads = true});
}

const KeyObject* KeyRepository::GetKey(KeyId keyId) const {
  for (const KeyObject* k : keys)
    if (k && k->keyId == keyId) return k;
  return nullptr;
}

// A record that cannot be read counts as not used, so the pick-up stays in its level.
bool KeyRepository::KeyWasUsed(KeyId keyId) {
  try {
    return SaveSystem::LoadKeyWasUsed(keyId);
  } catch (const std::exception& e) {
    engine::Log::Error("KeyRepository: the key record cannot be read: ", e.what());
    return false;
  }
}

// A record that cannot be read counts as a locked door.
bool KeyRepository::DoorIsUnlocked(KeyId keyId) {
  try {
    return SaveSystem::LoadDoorIsUnlocked(keyId);
  } catch (const std::exception& e) {
    engine::Log::Error("KeyRepository: the door record cannot be read: ", e.what());
    return false;
  }
}

void KeyRepository::SaveCurrentKey(const KeyObject* keyObject) {
  if (!keyObject) return;
  try {
    SaveSystem::SaveCurrentKey(keyObject->keyId);
  } catch (const std::exception& e) {
    engine::Log::Error("KeyRepository: the key carried cannot be saved: ", e.what());
  }
  ShowKeyOnHud(keyObject);
}

void KeyRepository::UnlockDoor(const KeyObject* keyObject) {
  if (!keyObject) return;
  try {
    // The door is recorded before the key is taken away: if this call throws, the next one is
    // skipped and the saved current key is not cleared.
    SaveSystem::SaveUnlockDoor(keyObject->keyId);
    SaveSystem::SaveCurrentKey(KeyId::None);
  } catch (const std::exception& e) {
    engine::Log::Error("KeyRepository: the unlocked door cannot be saved: ", e.what());
  }
  ShowKeyOnHud(keyObject);
  // Reads the save back, which sets currentKeyId and, once None is stored, clears the icon shown
  // just above.
  LoadCurrentKey();
}

const KeyObject* KeyRepository::LoadCurrentKey() {
  try {
    currentKeyId = SaveSystem::LoadCurrentKey();
  } catch (const std::exception& e) {
    engine::Log::Error("KeyRepository: the key carried cannot be read: ", e.what());
    currentKeyId = KeyId::None;
  }
  // A carried key leaves the HUD as it is. The result is null when `keys` does not list the saved
  // identifier.
  if (currentKeyId != KeyId::None) return GetKey(currentKeyId);
  ShowKeyOnHud(nullptr);
  return nullptr;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::KeyRepository, "KeyRepository",
  r.Field("currentKeyId", &game::KeyRepository::currentKeyId);
  r.Field("keys", &game::KeyRepository::keys);)
