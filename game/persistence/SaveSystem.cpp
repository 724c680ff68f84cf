/*
 * Gives the game a typed front to one shared SaveStore, turning engine enumerations and vectors
 * into the plain integers and floats the store keeps. Almost every call goes through _Store(),
 * which builds or rebuilds the store when the data path or file key has changed and copies
 * currentSlot into it. Scene objects are saved and loaded by walking the PersistentGameObject
 * components and using each one's id as the record name. The component itself adds only Awake and
 * two flags polled in Update.
 */
#include "game/persistence/SaveSystem.h"

#include <memory>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Platform.h"
#include "game/persistence/ISavableGameObject.h"
#include "game/persistence/PersistentGameObject.h"
#include "game/persistence/VariableIds.h"

namespace game {

// The storage layer keeps its own copy of the identifiers; the two must never drift apart.
static_assert(static_cast<int32_t>(VariableId::CurrentSceneId) == persistence::VariableIds::CurrentSceneId);
// These checks matter because the identifiers are cast to int32_t and turned straight into file
// names. A differing value would make the game read and write another variable's record, with no
// error at run time.
static_assert(static_cast<int32_t>(VariableId::Score) == persistence::VariableIds::Score);
static_assert(static_cast<int32_t>(VariableId::TimePlaying) == persistence::VariableIds::TimePlaying);
static_assert(static_cast<int32_t>(VariableId::DeathsNumber) == persistence::VariableIds::DeathsNumber);
static_assert(static_cast<int32_t>(VariableId::Coins) == persistence::VariableIds::Coins);
static_assert(static_cast<int32_t>(VariableId::EnemiesKilled) == persistence::VariableIds::EnemiesKilled);
static_assert(static_cast<int32_t>(VariableId::PlayerPosition) == persistence::VariableIds::PlayerPosition);
static_assert(static_cast<int32_t>(VariableId::CurrentDragon) == persistence::VariableIds::CurrentDragon);
static_assert(static_cast<int32_t>(VariableId::CurrentKey) == persistence::VariableIds::CurrentKey);
static_assert(static_cast<int32_t>(VariableId::HeroHealth) == persistence::VariableIds::HeroHealth);
static_assert(static_cast<int32_t>(VariableId::HeroLevel) == persistence::VariableIds::HeroLevel);
static_assert(static_cast<int32_t>(VariableId::HeroScore) == persistence::VariableIds::HeroScore);
static_assert(static_cast<int32_t>(VariableId::HeroXpPoints) == persistence::VariableIds::HeroXpPoints);
static_assert(static_cast<int32_t>(VariableId::Dragons) == persistence::VariableIds::Dragons);
static_assert(static_cast<int32_t>(VariableId::UsedKeys) == persistence::VariableIds::UsedKeys);
static_assert(static_cast<int32_t>(VariableId::ItemStoreData) == persistence::VariableIds::ItemStoreData);
static_assert(static_cast<int32_t>(VariableId::CurrentSlot) == persistence::VariableIds::CurrentSlot);
// The store returns these three values as defaults for missing records, and the loaders below cast
// them back to the game's enumerations. If they differed, a fresh slot would start in the wrong
// scene or with a key or dragon in hand.
static_assert(static_cast<int32_t>(SceneId::Level01) == persistence::kSceneLevel01);
static_assert(static_cast<int32_t>(KeyId::None) == persistence::kKeyNone);
static_assert(static_cast<int32_t>(DragonId::None) == persistence::kDragonNone);

SlotId SaveSystem::currentSlot = SlotId::Slot0;

namespace {

// The shared store together with the settings it was built from, so that _Store() can tell when it
// is out of date.
struct StoreState {
  std::unique_ptr<persistence::SaveStore> store;
  std::string dataPath;
  // The key wanted for the next build; SetFileKey changes it without touching the store in use.
  uint32_t fileKey = persistence::kDefaultFileKey;
  // The key the present store was built with. Its initial 0 is never compared, because _Store()
  // tests for a missing store first.
  uint32_t builtKey = 0;
};
StoreState& State() {
  // Created on first use, so code that runs during static initialisation can call in without
  // depending on the order of source files.
  static StoreState s;
  return s;
}

void MakeStore() {
  StoreState& s = State();
  s.dataPath = engine::Platform::PersistentDataPath();
  // Path and key are recorded together with the build; _Store() compares against them, and a stale
  // copy would make it rebuild on every call.
  s.builtKey = s.fileKey;
  s.store = std::make_unique<persistence::SaveStore>(
      s.dataPath, [](const std::string& line) { engine::Log::Info(line); }, s.fileKey);
}

// A persistent object's id names a file of the slot folder; it must stay inside it.
bool UsableRecordId(const std::string& id) {
  // Both kinds of slash are refused on every platform, so an id such as "../x" or "a\\b" cannot
  // lead out of the slot folder. An empty id is refused too, since it would give a file named just
  // ".dat".
  return !id.empty() && id != "." && id != ".." && id.find_first_of("/\\") == std::string::npos;
}

// Calls `f` with the record id and the savable part of each persistent object. Both saving and
// loading use it, so they agree on which objects take part. Two objects with the same id share one
// record: the later save overwrites the earlier, and both load the same value.
template <class F>
void ForEachSavable(F&& f) {
  engine::Runtime* rt = engine::Runtime::TryCurrent();
  // Without a running engine there are no objects, so saving and loading do nothing.
  if (!rt) return;
  for (PersistentGameObject* p : rt->FindObjectsOfType<PersistentGameObject>()) {
    auto* savable = p->GetComponent<ISavableGameObject>();
    // A persistent object without a savable component is passed over silently; only an unusable id
    // is reported.
    if (!savable) continue;
    if (!UsableRecordId(p->gameObjectId)) {
      engine::Log::Error("PersistentGameObject '", p->name(), "': id '", p->gameObjectId,
                         "' cannot name a record file; its state is not saved or loaded");
      // Only this object is left out; the rest are still visited.
      continue;
    }
    f(p->gameObjectId, *savable);
  }
}

}  // namespace

SaveSystem* SaveSystem::instance() {
  static engine::Ref<SaveSystem> cache;
  return engine::SingletonAccess(cache, {.templatePath = "SaveSystem/SaveSystem", .surviveLoads = true});
}

persistence::SaveStore& SaveSystem::_Store() {
  StoreState& s = State();
  // The missing store is tested first, as the other two tests mean nothing without one. A rebuild
  // destroys the old store, so a reference returned earlier must not be kept; the callers here use
  // it within one statement.
  if (!s.store || s.dataPath != engine::Platform::PersistentDataPath() || s.builtKey != s.fileKey) MakeStore();
  // The static currentSlot is the authority and is copied in on each call. A slot set directly on
  // the store lasts only until the next call.
  s.store->SetCurrentSlot(_Slot(currentSlot));
  return *s.store;
}

// Reads the state without building a store, so it is empty before the first use. After a change of
// data path it still gives the old folder until _Store() runs again.
std::string SaveSystem::gamePath() { return State().store ? State().store->gamePath() : std::string(); }

// The store is not touched here; the next _Store() call sees that the path differs and rebuilds.
void SaveSystem::SetDataFolderOverride(const std::string& path) { engine::Platform::SetPersistentDataPath(path); }

// Takes effect at the next _Store() call. Records already on disk are not rewritten with the new
// key.
void SaveSystem::SetFileKey(uint32_t fileKey) { State().fileKey = fileKey; }
uint32_t SaveSystem::FileKey() { return State().fileKey; }

// Builds a fresh store even if one exists. The static functions do not depend on this having run,
// since _Store() builds one on demand.
void SaveSystem::Awake() { MakeStore(); }

void SaveSystem::Update() {
  if (saveState) {
    // Cleared before the work, so a save that throws is not tried again every frame.
    saveState = false;
    SaveGameObjectsState();
  }
  // Tested after saveState, so with both flags set in one frame the load reads back what was just
  // saved.
  if (loadState) {
    loadState = false;
    LoadGameObjectsState();
  }
}

// ---------------------------------------------------------------------------- generic records

void SaveSystem::SaveGameObjectState(SlotId slot, const std::string& id, const SaveValue& value) {
  // An explicit slot affects this call only; currentSlot stays as it was.
  _Store().SaveGameObjectState(_Slot(slot), id, value);
}
void SaveSystem::SaveGameObjectState(SlotId slot, VariableId id, const SaveValue& value) {
  _Store().SaveGameObjectState(_Slot(slot), static_cast<int32_t>(id), value);
}
// Takes a raw number, for identifiers that are not members of VariableId. It is not checked
// against the reserved ones, so a clash would overwrite that variable.
void SaveSystem::SaveGameObjectState(int32_t id, const SaveValue& value) { _Store().SaveGameObjectState(id, value); }
void SaveSystem::SaveGameObjectState(VariableId id, const SaveValue& value) {
  _Store().SaveGameObjectState(static_cast<int32_t>(id), value);
}
std::optional<SaveValue> SaveSystem::LoadGameObjectState(SlotId slot, const std::string& id) {
  return _Store().LoadGameObjectState(_Slot(slot), id);
}
std::optional<SaveValue> SaveSystem::LoadGameObjectState(const std::string& id) {
  // Uses the current slot, which _Store() has just copied from currentSlot.
  return _Store().LoadGameObjectState(id);
}
std::optional<SaveValue> SaveSystem::LoadGameObjectState(VariableId id) {
  return _Store().LoadGameObjectState(static_cast<int32_t>(id));
}
std::optional<SaveValue> SaveSystem::LoadGameObjectState(SlotId slot, VariableId id) {
  return _Store().LoadGameObjectState(_Slot(slot), static_cast<int32_t>(id));
}

// ---------------------------------------------------------------------------------- variables

void SaveSystem::SaveCurrentScene(SceneId id) { _Store().SaveCurrentScene(static_cast<int32_t>(id)); }
void SaveSystem::SaveCurrentScene(SlotId slot, SceneId id) { _Store().SaveCurrentScene(_Slot(slot), static_cast<int32_t>(id)); }
// The cast does no range check: a stored number that names no scene comes back as a SceneId
// without a name.
SceneId SaveSystem::LoadCurrentScene() { return static_cast<SceneId>(_Store().LoadCurrentScene()); }
SceneId SaveSystem::LoadCurrentScene(SlotId slot) { return static_cast<SceneId>(_Store().LoadCurrentScene(_Slot(slot))); }

void SaveSystem::SaveScore(int score) { _Store().SaveScore(score); }
void SaveSystem::SaveScore(SlotId slot, int score) { _Store().SaveScore(_Slot(slot), score); }
int SaveSystem::LoadScore() { return _Store().LoadScore(); }
int SaveSystem::LoadScore(SlotId slot) { return _Store().LoadScore(_Slot(slot)); }
void SaveSystem::SaveCoins(int coins) { _Store().SaveCoins(coins); }
void SaveSystem::SaveCoins(SlotId slot, int coins) { _Store().SaveCoins(_Slot(slot), coins); }
int SaveSystem::LoadCoins() { return _Store().LoadCoins(); }
int SaveSystem::LoadCoins(SlotId slot) { return _Store().LoadCoins(_Slot(slot)); }
void SaveSystem::SaveKilledEnemies(int kills) { _Store().SaveKilledEnemies(kills); }
int SaveSystem::LoadKilledEnemies() { return _Store().LoadKilledEnemies(); }
int SaveSystem::LoadKilledEnemies(SlotId slot) { return _Store().LoadKilledEnemies(_Slot(slot)); }
void SaveSystem::SaveDeathsNumber(int deaths) { _Store().SaveDeathsNumber(deaths); }
void SaveSystem::SaveDeathsNumber(SlotId slot, int deaths) { _Store().SaveDeathsNumber(_Slot(slot), deaths); }
int SaveSystem::LoadDeathsNumber() { return _Store().LoadDeathsNumber(); }
int SaveSystem::LoadDeathsNumber(SlotId slot) { return _Store().LoadDeathsNumber(_Slot(slot)); }
void SaveSystem::SaveTimePlaying(float seconds) { _Store().SaveTimePlaying(seconds); }
void SaveSystem::SaveTimePlaying(SlotId slot, float seconds) { _Store().SaveTimePlaying(_Slot(slot), seconds); }
float SaveSystem::LoadTimePlaying() { return _Store().LoadTimePlaying(); }
float SaveSystem::LoadTimePlaying(SlotId slot) { return _Store().LoadTimePlaying(_Slot(slot)); }

void SaveSystem::SaveHeroHealth(int health) { _Store().SaveHeroHealth(health); }
int SaveSystem::LoadHealth() { return _Store().LoadHealth(); }
void SaveSystem::SaveHeroLevel(int level) { _Store().SaveHeroLevel(level); }
int SaveSystem::LoadHeroLevel() { return _Store().LoadHeroLevel(); }
void SaveSystem::SaveHeroXpPoints(int xp) { _Store().SaveHeroXpPoints(xp); }
int SaveSystem::LoadHeroXpPoints() { return _Store().LoadHeroXpPoints(); }
void SaveSystem::SaveHeroScore(int score) { _Store().SaveHeroScore(score); }
int SaveSystem::LoadHeroScore() { return _Store().LoadHeroScore(); }

// Only x and y are handed on; the store writes 0 for z, so a loaded position has z equal to 0.
void SaveSystem::SavePlayerPosition(engine::Vec2 playerPos) { _Store().SavePlayerPosition(playerPos.x, playerPos.y); }
engine::Vec3 SaveSystem::LoadPlayerPosition() { return ToVector3(_Store().LoadPlayerPosition()); }

void SaveSystem::SaveCurrentKey(KeyId key) { _Store().SaveCurrentKey(static_cast<int32_t>(key)); }
KeyId SaveSystem::LoadCurrentKey() { return static_cast<KeyId>(_Store().LoadCurrentKey()); }
void SaveSystem::SaveUnlockDoor(KeyId key) { _Store().SaveUnlockDoor(static_cast<int32_t>(key)); }
bool SaveSystem::LoadDoorIsUnlocked(KeyId key) { return _Store().LoadDoorIsUnlocked(static_cast<int32_t>(key)); }
bool SaveSystem::LoadKeyWasUsed(KeyId key) { return _Store().LoadKeyWasUsed(static_cast<int32_t>(key)); }

void SaveSystem::SaveCurrentDragon(DragonId dragon) { _Store().SaveCurrentDragon(static_cast<int32_t>(dragon)); }
DragonId SaveSystem::LoadCurrentDragon() { return static_cast<DragonId>(_Store().LoadCurrentDragon()); }
void SaveSystem::SaveUnlockDragon(DragonId dragon, int dragonCost) {
  // The cost is taken from the coins in storage, so coins earned since the last SaveCoins are not
  // counted.
  _Store().SaveUnlockDragon(static_cast<int32_t>(dragon), dragonCost);
}
bool SaveSystem::LoadDragonIsUnlocked(DragonId dragon) { return _Store().LoadDragonIsUnlocked(static_cast<int32_t>(dragon)); }

void SaveSystem::SaveItemStoreData(int storeId, const ItemStoreData& data) { _Store().SaveItemStoreData(storeId, data); }
ItemStoreData SaveSystem::LoadItemStoreData(int storeId) { return _Store().LoadItemStoreData(storeId); }

// ------------------------------------------------------------------------------------- slots

void SaveSystem::SetCurrentSlot(SlotId slot) {
  // An enumeration can hold a number that is none of its members, and such a value has an empty
  // name. It is refused here because _Store() would otherwise pass it to the storage layer on
  // every later call.
  if (engine::EnumName(slot).empty()) {
    engine::Log::Error("SetCurrentSlot: ", static_cast<int32_t>(slot), " is not a slot; the slot stays ",
                       engine::EnumName(currentSlot));
    return;
  }
  currentSlot = slot;
}

// Unreadable records come back as defaults here, whereas the single loaders above let the error
// out.
GameData SaveSystem::LoadGameData(SlotId slot) { return _Store().LoadGameData(_Slot(slot)); }
GameData SaveSystem::LoadGameData() { return _Store().LoadGameData(); }
// Writes kills as well; the overload below, for a given slot, does not.
void SaveSystem::SaveGameData(const GameData& data) { _Store().SaveGameData(data); }
void SaveSystem::SaveGameData(SlotId slot, const GameData& data) { _Store().SaveGameData(_Slot(slot), data); }
std::array<GameData, 3> SaveSystem::LoadSlots() { return _Store().LoadSlots(); }
void SaveSystem::SetDefaultSlot() {
  _Store().SetDefaultSlot();
  // The store's choice has to be copied back, or the next _Store() call would overwrite it with
  // the old currentSlot. For the same reason State().store is used here instead of _Store().
  currentSlot = static_cast<SlotId>(State().store->currentSlot());
}
bool SaveSystem::HasGamesSaved() { return _Store().HasGamesSaved(); }
bool SaveSystem::HasOnlyOnGameSaved() { return _Store().HasOnlyOnGameSaved(); }
// Removes the records but not the folder, and leaves currentSlot alone, so later saves to this
// slot work as before.
void SaveSystem::DeleteSaveGame(SlotId slot) { _Store().DeleteSaveGame(_Slot(slot)); }
// Covers only files lying directly in the game path; the records of the slots are kept.
void SaveSystem::DeleteSaveGame() { _Store().DeleteSaveGame(); }

// ------------------------------------------------------------------------- persistent objects

void SaveSystem::SaveGameObjectsState() {
  // Each object is written as its own record. Nothing is caught here, unlike when loading, so a
  // failed write ends the walk and reaches the caller, with the earlier objects already stored.
  ForEachSavable([](const std::string& id, ISavableGameObject& s) { SaveGameObjectState(currentSlot, id, s.SaveState()); });
}

// One object's record that cannot be read leaves that object as the scene built it; the
// others still get their saved state.
template <class Apply>
void LoadEachSavable(Apply apply) {
  // The handler sits inside the loop, so one failure does not end the walk. It also covers
  // `apply`, so an object that throws while taking its state is logged in the same way.
  ForEachSavable([&](const std::string& id, ISavableGameObject& s) {
    try {
      // No record means the object was never saved in this slot, and `apply` is not called at all.
      if (auto v = SaveSystem::LoadGameObjectState(id)) apply(s, *v);
    } catch (const std::exception& e) {
      engine::Log::Error("SaveSystem: dropped the saved state of '", id, "': ", e.what());
    }
  });
}

void SaveSystem::LoadGameObjectsState() {
  // Counterpart of SaveGameObjectsState: LoadState receives what SaveState returned.
  LoadEachSavable([](ISavableGameObject& s, const SaveValue& v) { s.LoadState(v); });
}

void SaveSystem::SaveGameState() {
  // Uses the same ids, and so the same files, as SaveGameObjectsState. Whichever of the two ran
  // last decides what the record holds.
  ForEachSavable([](const std::string& id, ISavableGameObject& s) { SaveGameObjectState(currentSlot, id, s.OnSaveGame()); });
}

void SaveSystem::LoadGameState() {
  // OnLoadGame must cope with whatever was stored last under the id, including a value from
  // SaveState.
  LoadEachSavable([](ISavableGameObject& s, const SaveValue& v) { s.OnLoadGame(v); });
}

}  // namespace game

// Registers the two flags by name as fields of the component; the names are text and must be kept
// in step with the members by hand.
ENGINE_REGISTER_COMPONENT(game::SaveSystem, "SaveSystem",
  r.Field("saveState", &game::SaveSystem::saveState);
  r.Field("loadState", &game::SaveSystem::loadState);)
