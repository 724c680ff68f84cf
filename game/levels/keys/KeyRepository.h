#pragma once
// KeyRepository: the bridge between keys, doors, the save system and the HUD. The hero
// carries at most one key (the saved current key); a key used on its door is recorded for
// good. Searched on every access, created from "Keys/KeyRepository", survives scene loads.
#include <vector>

#include "engine/core/Component.h"
#include "game/levels/keys/KeyObject.h"

namespace game {

class KeyRepository : public engine::Component {
  ENGINE_CLASS(KeyRepository)
 public:
  static KeyRepository* instance();

  KeyId currentKeyId = KeyId::None;
  std::vector<const KeyObject*> keys;

  // The first listed key with that identifier, or null.
  const KeyObject* GetKey(KeyId keyId) const;
  // True for the key carried and for a key whose door was unlocked.
  static bool KeyWasUsed(KeyId keyId);
  static bool DoorIsUnlocked(KeyId keyId);
  // The carried key is replaced by this one; the HUD shows it.
  static void SaveCurrentKey(const KeyObject* keyObject);
  // The key's door stays open for good and the key is used up.
  void UnlockDoor(const KeyObject* keyObject);
  // The carried key as saved (null when none; the HUD key icon is then hidden).
  const KeyObject* LoadCurrentKey();
};

}  // namespace game
