#pragma once
// SaveStore: the save slots on disk. Every saved variable is one record file in the folder of
// a slot, written completely the moment it is saved and read on the spot. The engine's
// SaveSystem component wraps one SaveStore; this class knows nothing of scenes or objects, so
// it can be used (and tested) on a plain folder.
//
// Reads come in two kinds. Plain reads (the variable, key, dragon and object-state reads)
// return their default for a missing file but let a record that does not decode throw
// (NrbfDecodeError, or SaveTypeError for a value of the wrong type) up to whoever asked.
// Typed reads with a default (LoadGameObjectState<T>(id, default) and the store-item read)
// log "ERROR EX " plus the error and return the default instead.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/persistence/RecordFile.h"
#include "game/persistence/SaveRecords.h"
#include "game/persistence/SaveValue.h"
#include "game/persistence/VariableIds.h"

namespace persistence {

class SaveStore {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // `persistentDataPath` is the device's writable data folder; gamePath is it plus "/".
  // Logs "gamePath " followed by gamePath.
  explicit SaveStore(const std::string& persistentDataPath, LogFn log = {}, uint32_t fileKey = kDefaultFileKey);

  const std::string& gamePath() const { return _gamePath; }
  SaveSlot currentSlot() const { return _currentSlot; }
  void SetCurrentSlot(SaveSlot slot);

  // Record identifiers: at least six upper-case hexadecimal digits for variables and store
  // items, decimal digits for key and dragon records.
  static std::string VariableRecordId(int32_t variableId);
  static std::string KeyRecordId(int32_t keyId);
  static std::string DragonRecordId(int32_t dragonId);
  static std::string ItemStoreRecordId(int32_t storeId);
  std::string SlotFolder(SaveSlot slot) const;
  std::string RecordPath(SaveSlot slot, const std::string& id) const;

  // Generic records. Writes create the slot folder when missing.
  void SaveGameObjectState(SaveSlot slot, const std::string& id, const SaveValue& value);
  void SaveGameObjectState(SaveSlot slot, int32_t variableId, const SaveValue& value);
  void SaveGameObjectState(int32_t variableId, const SaveValue& value);
  std::optional<SaveValue> LoadGameObjectState(SaveSlot slot, const std::string& id);
  std::optional<SaveValue> LoadGameObjectState(SaveSlot slot, int32_t variableId);
  std::optional<SaveValue> LoadGameObjectState(const std::string& id);
  std::optional<SaveValue> LoadGameObjectState(int32_t variableId);

  // Typed reads of the current slot: the default for a missing or undecodable record.
  template <class T>
  T LoadGameObjectState(int32_t variableId, T defaultValue) {
    return _LoadTyped(RecordPath(_currentSlot, VariableRecordId(variableId)), std::move(defaultValue));
  }
  // `fileName` is the whole file name, extension included.
  template <class T>
  T LoadGameObjectState(const std::string& fileName, T defaultValue) {
    return _LoadTyped(SlotFolder(_currentSlot) + fileName, std::move(defaultValue));
  }

  void SaveCurrentScene(int32_t sceneId);
  void SaveCurrentScene(SaveSlot slot, int32_t sceneId);
  int32_t LoadCurrentScene();
  int32_t LoadCurrentScene(SaveSlot slot);

  void SaveScore(int32_t v);
  void SaveScore(SaveSlot slot, int32_t v);
  int32_t LoadScore();
  int32_t LoadScore(SaveSlot slot);
  void SaveCoins(int32_t v);
  void SaveCoins(SaveSlot slot, int32_t v);
  int32_t LoadCoins();
  int32_t LoadCoins(SaveSlot slot);
  void SaveKilledEnemies(int32_t v);
  int32_t LoadKilledEnemies();
  int32_t LoadKilledEnemies(SaveSlot slot);
  void SaveDeathsNumber(int32_t v);
  void SaveDeathsNumber(SaveSlot slot, int32_t v);
  int32_t LoadDeathsNumber();
  int32_t LoadDeathsNumber(SaveSlot slot);
  void SaveTimePlaying(float seconds);
  void SaveTimePlaying(SaveSlot slot, float seconds);
  float LoadTimePlaying();
  float LoadTimePlaying(SaveSlot slot);

  void SaveHeroHealth(int32_t v);
  int32_t LoadHealth();  // 4 when absent or stored as 0
  void SaveHeroLevel(int32_t v);
  int32_t LoadHeroLevel();  // 1 when absent or stored as 0
  void SaveHeroXpPoints(int32_t v);
  int32_t LoadHeroXpPoints();
  void SaveHeroScore(int32_t v);
  int32_t LoadHeroScore();

  // Stores (x, y, 0).
  void SavePlayerPosition(float x, float y);
  Vector3Serializable LoadPlayerPosition();

  void SaveCurrentKey(int32_t keyId);
  int32_t LoadCurrentKey();
  void SaveUnlockDoor(int32_t keyId);
  bool LoadDoorIsUnlocked(int32_t keyId);
  // True for the key currently carried even without a key record.
  bool LoadKeyWasUsed(int32_t keyId);

  void SaveCurrentDragon(int32_t dragonId);
  int32_t LoadCurrentDragon();
  // Pays for the dragon (coins minus its cost), then records it as unlocked.
  void SaveUnlockDragon(int32_t dragonId, int32_t dragonCost);
  bool LoadDragonIsUnlocked(int32_t dragonId);

  void SaveItemStoreData(int32_t storeId, const ItemStoreData& data);
  ItemStoreData LoadItemStoreData(int32_t storeId);

  // A missing slot folder gives the default summary; otherwise each total is read with its
  // default. A record that cannot be read keeps its default alone, with the line
  // "ERROR EX dropped <path>: <error>", so the other totals survive it. deathsNumber is not
  // read and stays 0.
  GameData LoadGameData(SaveSlot slot);
  GameData LoadGameData();
  // Scene, play time, score, coins and kills to the current slot.
  void SaveGameData(const GameData& data);
  // Scene, play time, score and coins (not the kills) to `slot`.
  void SaveGameData(SaveSlot slot, const GameData& data);
  std::array<GameData, kSlotCount> LoadSlots();
  // The first slot with a summary; every slot has one, so always Slot0.
  void SetDefaultSlot();
  bool HasGamesSaved() const;
  bool HasOnlyOnGameSaved() const;
  // Deletes the files directly inside the slot folder (the folder stays).
  void DeleteSaveGame(SaveSlot slot);
  // Deletes the files directly inside gamePath.
  void DeleteSaveGame();

 private:
  template <class T>
  T _LoadTyped(const std::string& path, T defaultValue) {
    _Log("LoadGameObjectState " + path);
    try {
      std::optional<SaveValue> v = ReadRecordFile(path, _codec);
      if (!v) return defaultValue;
      return FromSaveValue<T>(*v);
    } catch (const std::exception& e) {
      _Log(std::string("ERROR EX ") + e.what());
      return defaultValue;
    }
  }

  std::optional<SaveValue> _Load(const std::string& path);
  template <class T>
  T _LoadPlain(SaveSlot slot, int32_t variableId, T defaultValue);
  // _LoadPlain, with an unreadable record logged as dropped and read as the default.
  template <class T>
  T _LoadOrDrop(SaveSlot slot, int32_t variableId, T defaultValue, T (SaveStore::*read)(SaveSlot));
  int _CountSlotFolders() const;
  void _DeleteFilesIn(const std::string& folder);
  void _Log(const std::string& line) const;

  std::string _gamePath;
  LogFn _log;
  RecordCodec _codec;
  SaveSlot _currentSlot = SaveSlot::Slot0;
};

}  // namespace persistence
