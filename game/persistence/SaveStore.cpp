/*
 * Maps each saved variable to a record file named after its identifier and moves values between
 * those files and typed results. Writes funnel into the SaveGameObjectState overload that takes a
 * text id, which makes the folder and hands the value to WriteRecordFile. Plain reads go through
 * _Load and _LoadPlain, while LoadGameData adds _LoadOrDrop so that one bad record does not spoil
 * a summary. Calls without a slot use _currentSlot, so SetCurrentSlot has to come before them.
 * Nothing is cached: each load reads its file again.
 */
#include "game/persistence/SaveStore.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace persistence {

namespace fs = std::filesystem;

// The codec is fixed here as encrypted with `fileKey` for the life of the store; records written
// under another key need another store.
SaveStore::SaveStore(const std::string& persistentDataPath, LogFn log, uint32_t fileKey)
    : _gamePath(persistentDataPath + "/"), _log(std::move(log)), _codec{true, fileKey} {
  _Log("gamePath " + _gamePath);
}

void SaveStore::SetCurrentSlot(SaveSlot slot) {
  // Called only for its check, and before the assignment, so that a rejected value leaves the old
  // slot in place.
  SlotFolderName(slot);  // rejects a value that is not a slot
  _currentSlot = slot;
}

std::string SaveStore::VariableRecordId(int32_t variableId) {
  char text[16];
  // The width is a minimum: 255 gives "0000FF", while -1 becomes 0xFFFFFFFF and gives eight
  // digits. Both fit in the 16 characters with the terminating zero.
  std::snprintf(text, sizeof text, "%06X", static_cast<uint32_t>(variableId));
  return text;
}

// The sum is made in 64 bits, so a large key id cannot overflow int32_t. These names are decimal
// and skip VariableRecordId; changing the base would orphan the door records already saved.
std::string SaveStore::KeyRecordId(int32_t keyId) { return std::to_string(VariableIds::UsedKeys + int64_t{keyId}); }

std::string SaveStore::DragonRecordId(int32_t dragonId) { return std::to_string(VariableIds::Dragons + int64_t{dragonId}); }

std::string SaveStore::ItemStoreRecordId(int32_t storeId) {
  // Adding as unsigned makes an overflow wrap in a defined way, where signed overflow would be
  // undefined. The result is then named in hexadecimal like a plain variable.
  return VariableRecordId(static_cast<int32_t>(static_cast<uint32_t>(VariableIds::ItemStoreData) + static_cast<uint32_t>(storeId)));
}

std::string SaveStore::SlotFolder(SaveSlot slot) const { return _gamePath + SlotFolderName(slot) + "/"; }

std::string SaveStore::RecordPath(SaveSlot slot, const std::string& id) const { return SlotFolder(slot) + id + ".dat"; }

void SaveStore::SaveGameObjectState(SaveSlot slot, const std::string& id, const SaveValue& value) {
  const std::string folder = SlotFolder(slot);
  std::error_code ec;
  // The folder must exist before the write, because the temporary file is created beside the final
  // one. A folder that is already there is not an error.
  fs::create_directories(folder, ec);
  if (ec) throw SaveIoError("cannot create " + folder + ": " + ec.message());
  const std::string path = RecordPath(slot, id);
  _Log(" SaveGameObjectState gamePath " + _gamePath);
  _Log(path);
  WriteRecordFile(path, value, _codec);
}

void SaveStore::SaveGameObjectState(SaveSlot slot, int32_t variableId, const SaveValue& value) {
  SaveGameObjectState(slot, VariableRecordId(variableId), value);
}

void SaveStore::SaveGameObjectState(int32_t variableId, const SaveValue& value) {
  SaveGameObjectState(_currentSlot, VariableRecordId(variableId), value);
}

std::optional<SaveValue> SaveStore::_Load(const std::string& path) {
  _Log("LoadGameObjectState " + path);
  // A missing file comes back as an empty optional; read and decode errors pass through to the
  // caller.
  return ReadRecordFile(path, _codec);
}

std::optional<SaveValue> SaveStore::LoadGameObjectState(SaveSlot slot, const std::string& id) {
  return _Load(RecordPath(slot, id));
}

std::optional<SaveValue> SaveStore::LoadGameObjectState(SaveSlot slot, int32_t variableId) {
  return _Load(RecordPath(slot, VariableRecordId(variableId)));
}

std::optional<SaveValue> SaveStore::LoadGameObjectState(const std::string& id) {
  return LoadGameObjectState(_currentSlot, id);
}

std::optional<SaveValue> SaveStore::LoadGameObjectState(int32_t variableId) {
  return LoadGameObjectState(_currentSlot, variableId);
}

template <class T>
T SaveStore::_LoadPlain(SaveSlot slot, int32_t variableId, T defaultValue) {
  // Only a missing record yields the default. A record of the wrong type makes FromSaveValue
  // throw, so damage is not mistaken for a new game.
  std::optional<SaveValue> v = LoadGameObjectState(slot, variableId);
  return v ? FromSaveValue<T>(*v) : defaultValue;
}

template <class T>
T SaveStore::_LoadOrDrop(SaveSlot slot, int32_t variableId, T defaultValue, T (SaveStore::*read)(SaveSlot)) {
  try {
    // `read` is one of the per-slot Load functions, so its own default for a missing file applies
    // first; `defaultValue` is used only when it throws. `variableId` serves just to name the file
    // in the log and must match what `read` loads.
    return (this->*read)(slot);
  } catch (const std::exception& e) {
    _Log("ERROR EX dropped " + RecordPath(slot, VariableRecordId(variableId)) + ": " + e.what());
    return defaultValue;
  }
}

void SaveStore::SaveCurrentScene(int32_t sceneId) { SaveCurrentScene(_currentSlot, sceneId); }
void SaveStore::SaveCurrentScene(SaveSlot slot, int32_t sceneId) {
  // Stored as an enumeration rather than a plain integer; FromSaveValue<int32_t> accepts both when
  // it is read back.
  SaveGameObjectState(slot, VariableIds::CurrentSceneId, SceneValue(sceneId));
}
int32_t SaveStore::LoadCurrentScene() { return LoadCurrentScene(_currentSlot); }
int32_t SaveStore::LoadCurrentScene(SaveSlot slot) {
  return _LoadPlain<int32_t>(slot, VariableIds::CurrentSceneId, kSceneLevel01);
}

void SaveStore::SaveScore(int32_t v) { SaveScore(_currentSlot, v); }
void SaveStore::SaveScore(SaveSlot slot, int32_t v) { SaveGameObjectState(slot, VariableIds::Score, v); }
int32_t SaveStore::LoadScore() { return LoadScore(_currentSlot); }
int32_t SaveStore::LoadScore(SaveSlot slot) { return _LoadPlain<int32_t>(slot, VariableIds::Score, 0); }

void SaveStore::SaveCoins(int32_t v) { SaveCoins(_currentSlot, v); }
void SaveStore::SaveCoins(SaveSlot slot, int32_t v) { SaveGameObjectState(slot, VariableIds::Coins, v); }
int32_t SaveStore::LoadCoins() { return LoadCoins(_currentSlot); }
int32_t SaveStore::LoadCoins(SaveSlot slot) { return _LoadPlain<int32_t>(slot, VariableIds::Coins, 0); }

void SaveStore::SaveKilledEnemies(int32_t v) { SaveGameObjectState(VariableIds::EnemiesKilled, v); }
int32_t SaveStore::LoadKilledEnemies() { return LoadKilledEnemies(_currentSlot); }
int32_t SaveStore::LoadKilledEnemies(SaveSlot slot) { return _LoadPlain<int32_t>(slot, VariableIds::EnemiesKilled, 0); }

void SaveStore::SaveDeathsNumber(int32_t v) { SaveDeathsNumber(_currentSlot, v); }
void SaveStore::SaveDeathsNumber(SaveSlot slot, int32_t v) { SaveGameObjectState(slot, VariableIds::DeathsNumber, v); }
int32_t SaveStore::LoadDeathsNumber() { return LoadDeathsNumber(_currentSlot); }
int32_t SaveStore::LoadDeathsNumber(SaveSlot slot) { return _LoadPlain<int32_t>(slot, VariableIds::DeathsNumber, 0); }

void SaveStore::SaveTimePlaying(float seconds) { SaveTimePlaying(_currentSlot, seconds); }
void SaveStore::SaveTimePlaying(SaveSlot slot, float seconds) {
  SaveGameObjectState(slot, VariableIds::TimePlaying, seconds);
}
float SaveStore::LoadTimePlaying() { return LoadTimePlaying(_currentSlot); }
float SaveStore::LoadTimePlaying(SaveSlot slot) { return _LoadPlain<float>(slot, VariableIds::TimePlaying, 0.0f); }

void SaveStore::SaveHeroHealth(int32_t v) { SaveGameObjectState(VariableIds::HeroHealth, v); }
int32_t SaveStore::LoadHealth() {
  const int32_t v = _LoadPlain<int32_t>(_currentSlot, VariableIds::HeroHealth, 4);
  // A stored 0 counts as no value: a hero saved with health 0 loads with 4, one saved with 3 loads
  // with 3.
  return v == 0 ? 4 : v;
}
void SaveStore::SaveHeroLevel(int32_t v) { SaveGameObjectState(VariableIds::HeroLevel, v); }
int32_t SaveStore::LoadHeroLevel() {
  const int32_t v = _LoadPlain<int32_t>(_currentSlot, VariableIds::HeroLevel, 1);
  // Levels start at 1, so a stored 0 is read as if the record were absent.
  return v == 0 ? 1 : v;
}
void SaveStore::SaveHeroXpPoints(int32_t v) { SaveGameObjectState(VariableIds::HeroXpPoints, v); }
int32_t SaveStore::LoadHeroXpPoints() { return _LoadPlain<int32_t>(_currentSlot, VariableIds::HeroXpPoints, 0); }
void SaveStore::SaveHeroScore(int32_t v) { SaveGameObjectState(VariableIds::HeroScore, v); }
int32_t SaveStore::LoadHeroScore() { return _LoadPlain<int32_t>(_currentSlot, VariableIds::HeroScore, 0); }

void SaveStore::SavePlayerPosition(float x, float y) {
  SaveGameObjectState(VariableIds::PlayerPosition, ToSaveValue(Vector3Serializable{x, y, 0}));
}
Vector3Serializable SaveStore::LoadPlayerPosition() {
  return _LoadPlain<Vector3Serializable>(_currentSlot, VariableIds::PlayerPosition, {});
}

void SaveStore::SaveCurrentKey(int32_t keyId) { SaveGameObjectState(VariableIds::CurrentKey, keyId); }
int32_t SaveStore::LoadCurrentKey() { return _LoadPlain<int32_t>(_currentSlot, VariableIds::CurrentKey, kKeyNone); }
// The record's presence with `true` is the whole state of a door; a door that was never unlocked
// has no file and reads as locked.
void SaveStore::SaveUnlockDoor(int32_t keyId) { SaveGameObjectState(_currentSlot, KeyRecordId(keyId), true); }
bool SaveStore::LoadDoorIsUnlocked(int32_t keyId) {
  std::optional<SaveValue> v = LoadGameObjectState(KeyRecordId(keyId));
  return v ? FromSaveValue<bool>(*v) : false;
}
// The carried key is compared first, and a match skips reading the door record. With no key
// carried LoadCurrentKey gives kKeyNone, so asking about kKeyNone itself answers true.
bool SaveStore::LoadKeyWasUsed(int32_t keyId) { return keyId == LoadCurrentKey() || LoadDoorIsUnlocked(keyId); }

void SaveStore::SaveCurrentDragon(int32_t dragonId) { SaveGameObjectState(VariableIds::CurrentDragon, dragonId); }
int32_t SaveStore::LoadCurrentDragon() {
  return _LoadPlain<int32_t>(_currentSlot, VariableIds::CurrentDragon, kDragonNone);
}
void SaveStore::SaveUnlockDragon(int32_t dragonId, int32_t dragonCost) {
  // The coins are read from storage, not from the running game, so the caller must have saved its
  // current total first. With 100 stored and a cost of 30, 70 is written. The balance is not
  // checked here, and the two records are separate writes.
  SaveCoins(LoadCoins() - dragonCost);
  SaveGameObjectState(_currentSlot, DragonRecordId(dragonId), true);
}
bool SaveStore::LoadDragonIsUnlocked(int32_t dragonId) {
  std::optional<SaveValue> v = LoadGameObjectState(DragonRecordId(dragonId));
  return v ? FromSaveValue<bool>(*v) : false;
}

void SaveStore::SaveItemStoreData(int32_t storeId, const ItemStoreData& data) {
  SaveGameObjectState(_currentSlot, ItemStoreRecordId(storeId), ToSaveValue(data));
}
ItemStoreData SaveStore::LoadItemStoreData(int32_t storeId) {
  // Unlike the key and dragon reads this one never lets a decode error out: _LoadTyped logs it and
  // returns an item that is neither bought nor selected.
  return _LoadTyped(RecordPath(_currentSlot, ItemStoreRecordId(storeId)), ItemStoreData{});
}

GameData SaveStore::LoadGameData(SaveSlot slot) {
  GameData data;
  std::error_code ec;
  // An unused slot stops here without trying, and logging, five separate reads. An error while
  // checking the folder also counts as no folder.
  if (!fs::is_directory(SlotFolder(slot), ec)) return data;
  // Each field is passed as its own default, so the defaults declared in GameData stay the single
  // source. The parameter type of `read` picks the overload that takes a slot.
  data.currentSceneId = _LoadOrDrop(slot, VariableIds::CurrentSceneId, data.currentSceneId, &SaveStore::LoadCurrentScene);
  data.timePlaying = _LoadOrDrop(slot, VariableIds::TimePlaying, data.timePlaying, &SaveStore::LoadTimePlaying);
  data.score = _LoadOrDrop(slot, VariableIds::Score, data.score, &SaveStore::LoadScore);
  data.coins = _LoadOrDrop(slot, VariableIds::Coins, data.coins, &SaveStore::LoadCoins);
  data.killedEnemies = _LoadOrDrop(slot, VariableIds::EnemiesKilled, data.killedEnemies, &SaveStore::LoadKilledEnemies);
  return data;
}
GameData SaveStore::LoadGameData() { return LoadGameData(_currentSlot); }

void SaveStore::SaveGameData(const GameData& data) {
  SaveGameData(_currentSlot, data);
  // Kills go to the current slot only through this call, since the overload for a given slot does
  // not write them.
  SaveKilledEnemies(data.killedEnemies);
}
void SaveStore::SaveGameData(SaveSlot slot, const GameData& data) {
  // Four independent records: if a write throws, the earlier ones are already stored and the later
  // ones keep their old values.
  SaveCurrentScene(slot, data.currentSceneId);
  SaveTimePlaying(slot, data.timePlaying);
  SaveScore(slot, data.score);
  SaveCoins(slot, data.coins);
}

std::array<GameData, kSlotCount> SaveStore::LoadSlots() {
  return {LoadGameData(SaveSlot::Slot0), LoadGameData(SaveSlot::Slot1), LoadGameData(SaveSlot::Slot2)};
}

void SaveStore::SetDefaultSlot() {
  LoadSlots();
  SetCurrentSlot(SaveSlot::Slot0);
}

int SaveStore::_CountSlotFolders() const {
  int n = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    std::error_code ec;
    // A slot counts as soon as its folder exists, whatever it contains. An error from the check
    // counts as no folder.
    if (fs::is_directory(SlotFolder(static_cast<SaveSlot>(i)), ec)) ++n;
  }
  return n;
}

bool SaveStore::HasGamesSaved() const { return _CountSlotFolders() > 0; }
bool SaveStore::HasOnlyOnGameSaved() const { return _CountSlotFolders() == 1; }

void SaveStore::_DeleteFilesIn(const std::string& folder) {
  std::error_code ec;
  // Nothing to delete is a success, so deleting an unused slot is harmless.
  if (!fs::is_directory(folder, ec)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::error_code typeError;
    // Subfolders are skipped, which is why deleting in gamePath leaves the slot folders and their
    // records alone.
    if (entry.is_directory(typeError)) continue;
    std::error_code removeError;
    fs::remove(entry.path(), removeError);
    // Stops at the first file that cannot be removed; those deleted before it stay deleted.
    if (removeError) throw SaveIoError("cannot delete " + entry.path().string() + ": " + removeError.message());
  }
  if (ec) throw SaveIoError("cannot list " + folder + ": " + ec.message());
}

void SaveStore::DeleteSaveGame(SaveSlot slot) { _DeleteFilesIn(SlotFolder(slot)); }
void SaveStore::DeleteSaveGame() { _DeleteFilesIn(_gamePath); }

void SaveStore::_Log(const std::string& line) const {
  // An empty std::function would throw when called, so a store without a logger is checked here.
  if (_log) _log(line);
}

}  // namespace persistence
