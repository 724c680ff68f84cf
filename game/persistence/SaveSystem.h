#pragma once
// SaveSystem: the game's progress on the device, one record file per saved value in the
// folder of the current slot. Every other part of the game reads and writes progress only
// through these operations. They are static (process-wide, like the current slot) and work
// over a persistence::SaveStore built on the platform's persistent data folder; the
// component only adds the accessor and two editor switches that save or load the persistent
// objects' state in the next frame.
//
// Plain reads return their default for a missing file and throw (NrbfDecodeError,
// SaveTypeError, SaveIoError) for a record that does not decode; the caller's handler ends
// there. Typed reads with a default log "ERROR EX " and return the default instead.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/flow/Identifiers.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveStore.h"

namespace game {

using GameData = persistence::GameData;
using Vector3Serializable = persistence::Vector3Serializable;
using ItemStoreData = persistence::ItemStoreData;
using persistence::SaveValue;

inline engine::Vec3 ToVector3(const Vector3Serializable& v) { return {v.x, v.y, v.z}; }

class SaveSystem : public engine::Component {
  ENGINE_CLASS(SaveSystem)

 public:
  static SaveSystem* instance();

  // Editor switches, acted on (and cleared) in the next frame.
  bool saveState = false;
  bool loadState = false;

  static constexpr const char* gameName = "Game";
  static SlotId currentSlot;

  // The persistent data folder followed by "/"; empty until the store is first used.
  static std::string gamePath();
  // Overrides the persistent data folder (the app's --data-dir, tests); empty restores it.
  static void SetDataFolderOverride(const std::string& path);
  // The cipher's initial chaining value (a setting; default persistence::kDefaultFileKey).
  static void SetFileKey(uint32_t fileKey);
  static uint32_t FileKey();

  // --- generic records ---
  static void SaveGameObjectState(SlotId slot, const std::string& id, const SaveValue& value);
  static void SaveGameObjectState(SlotId slot, VariableId id, const SaveValue& value);
  static void SaveGameObjectState(int32_t id, const SaveValue& value);
  static void SaveGameObjectState(VariableId id, const SaveValue& value);
  static std::optional<SaveValue> LoadGameObjectState(SlotId slot, const std::string& id);
  static std::optional<SaveValue> LoadGameObjectState(const std::string& id);
  static std::optional<SaveValue> LoadGameObjectState(VariableId id);
  static std::optional<SaveValue> LoadGameObjectState(SlotId slot, VariableId id);
  template <class T>
  static T LoadGameObjectState(int32_t id, T defaultValue) {
    return _Store().LoadGameObjectState<T>(id, std::move(defaultValue));
  }
  template <class T>
  static T LoadGameObjectState(VariableId id, T defaultValue) {
    return _Store().LoadGameObjectState<T>(static_cast<int32_t>(id), std::move(defaultValue));
  }
  // `fileName` includes the extension.
  template <class T>
  static T LoadGameObjectState(const std::string& fileName, T defaultValue) {
    return _Store().LoadGameObjectState<T>(fileName, std::move(defaultValue));
  }

  // --- variables of the current slot ---
  static void SaveCurrentScene(SceneId id);
  static void SaveCurrentScene(SlotId slot, SceneId id);
  static SceneId LoadCurrentScene();
  static SceneId LoadCurrentScene(SlotId slot);

  static void SaveScore(int score);
  static void SaveScore(SlotId slot, int score);
  static int LoadScore();
  static int LoadScore(SlotId slot);
  static void SaveCoins(int coins);
  static void SaveCoins(SlotId slot, int coins);
  static int LoadCoins();
  static int LoadCoins(SlotId slot);
  static void SaveKilledEnemies(int kills);
  static int LoadKilledEnemies();
  static int LoadKilledEnemies(SlotId slot);
  static void SaveDeathsNumber(int deaths);
  static void SaveDeathsNumber(SlotId slot, int deaths);
  static int LoadDeathsNumber();
  static int LoadDeathsNumber(SlotId slot);
  static void SaveTimePlaying(float seconds);
  static void SaveTimePlaying(SlotId slot, float seconds);
  static float LoadTimePlaying();
  static float LoadTimePlaying(SlotId slot);

  static void SaveHeroHealth(int health);
  static int LoadHealth();  // 4 when absent or stored as 0
  static void SaveHeroLevel(int level);
  static int LoadHeroLevel();  // 1 when absent or stored as 0
  static void SaveHeroXpPoints(int xp);
  static int LoadHeroXpPoints();
  static void SaveHeroScore(int score);
  static int LoadHeroScore();

  // Stores (x, y, 0).
  static void SavePlayerPosition(engine::Vec2 playerPos);
  static engine::Vec3 LoadPlayerPosition();

  static void SaveCurrentKey(KeyId key);
  static KeyId LoadCurrentKey();
  static void SaveUnlockDoor(KeyId key);
  // Any key object with a `keyId`.
  template <class KeyObject>
  static void SaveUnlockDoor(const KeyObject& keyObject) { SaveUnlockDoor(keyObject.keyId); }
  static bool LoadDoorIsUnlocked(KeyId key);
  // True for the key currently carried, even without a key record.
  static bool LoadKeyWasUsed(KeyId key);

  static void SaveCurrentDragon(DragonId dragon);
  static DragonId LoadCurrentDragon();
  // Pays the dragon's cost from the saved coins, then records it as unlocked.
  static void SaveUnlockDragon(DragonId dragon, int dragonCost);
  template <class DragonObject>
  static void SaveUnlockDragon(const DragonObject& d) { SaveUnlockDragon(d.dragonId, d.dragonCost); }
  static bool LoadDragonIsUnlocked(DragonId dragon);

  static void SaveItemStoreData(int storeId, const ItemStoreData& data);
  static ItemStoreData LoadItemStoreData(int storeId);
  // Any store object with GetItemStoreId() and an `itemStoreData` record.
  template <class ItemStoreObject>
  static void SaveItemStoreData(const ItemStoreObject& o) { SaveItemStoreData(o.GetItemStoreId(), o.itemStoreData); }
  template <class ItemStoreObject>
  static ItemStoreData LoadItemStoreData(const ItemStoreObject& o) { return LoadItemStoreData(o.GetItemStoreId()); }

  // --- slots and summaries ---
  static void SetCurrentSlot(SlotId slot);
  static GameData LoadGameData(SlotId slot);
  static GameData LoadGameData();
  // Scene, play time, score, coins and kills to the current slot.
  static void SaveGameData(const GameData& data);
  // Scene, play time, score and coins (not the kills) to `slot`.
  static void SaveGameData(SlotId slot, const GameData& data);
  static std::array<GameData, 3> LoadSlots();
  static void SetDefaultSlot();
  static bool HasGamesSaved();
  static bool HasOnlyOnGameSaved();
  static void DeleteSaveGame(SlotId slot);
  static void DeleteSaveGame();

  // --- persistent objects (PersistentGameObject + ISavableGameObject) of the loaded scenes ---
  static void SaveGameObjectsState();
  static void LoadGameObjectsState();
  static void SaveGameState();
  static void LoadGameState();

  void Awake() override;
  void Update() override;

 private:
  static persistence::SaveStore& _Store();
  static persistence::SaveSlot _Slot(SlotId slot) { return static_cast<persistence::SaveSlot>(slot); }
};

}  // namespace game
