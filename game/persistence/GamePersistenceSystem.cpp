/*
 * Offers the whole-game save as a component that outlives scene loads. Each operation builds a
 * temporary GamePersistenceStore and forwards to it, so the component itself holds only the slot
 * name and a flag. LoadGameAndUpdatePlayerPosition raises that flag, and the next OnLoadSceneStart
 * lowers it and starts a delayed read.
 */
#include "game/persistence/GamePersistenceSystem.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Platform.h"

namespace game::Persistence {

namespace {
// A single reference used by both instance() and Awake, so a component that wakes by itself in a
// scene can become the shared one.
engine::Ref<GamePersistenceSystem>& Cache() {
  static engine::Ref<GamePersistenceSystem> cache;
  return cache;
}
}  // namespace

GamePersistenceSystem* GamePersistenceSystem::instance() {
  return engine::SingletonAccess(Cache(), {.templatePath = "Game/GamePersistenceSystem", .surviveLoads = true});
}

void GamePersistenceSystem::Awake() {
  // The first component to wake takes the place and is kept across loads; a later one leaves it
  // unchanged.
  if (!Cache()) {
    Cache() = this;
    gameObject()->runtime().DontDestroyOnLoad(gameObject());
  }
}

// Built anew for each call, so a changed `slot` counts from the next operation on.
persistence::legacy::GamePersistenceStore GamePersistenceSystem::_Store() const {
  persistence::legacy::GamePersistenceStore store(engine::Platform::PersistentDataPath(),
                                                  [](const std::string& line) { engine::Log::Info(line); });
  store.slot = slot;
  return store;
}

void GamePersistenceSystem::CheckCurrentSlot() { _Store().CheckCurrentSlot(); }

void GamePersistenceSystem::SaveGame(const GameData& gameData) { _Store().SaveGame(gameData); }

std::optional<GameData> GamePersistenceSystem::LoadGame() { return _Store().LoadGame(); }

std::optional<GameData> GamePersistenceSystem::LoadGameAndUpdatePlayerPosition() {
  auto data = LoadGame();
  // Raised only after a successful load; an absent file or an exception leaves the flag as it was.
  if (data) updatePlayerPosition = true;
  return data;
}

void GamePersistenceSystem::DeleteGame() { _Store().DeleteGame(); }

void GamePersistenceSystem::OnLoadSceneStart() {
  if (!updatePlayerPosition) return;
  // Cleared before the routine starts, so one load request leads to one delayed read.
  updatePlayerPosition = false;
  StartRoutine(_ReadAgain());
}

engine::Routine GamePersistenceSystem::_ReadAgain() {
  co_await engine::WaitForSeconds(0.1f);
  try {
    LoadGame();
  } catch (const std::exception& e) {
    // LoadGame throws on a file that does not deserialise; caught here, that ends as a log line
    // and not as an exception leaving the routine.
    engine::Log::Error("GamePersistenceSystem: ", e.what());
  }
}

}  // namespace game::Persistence

ENGINE_REGISTER_COMPONENT(game::Persistence::GamePersistenceSystem, "Persistence.GamePersistenceSystem",
  r.Field("slot", &game::Persistence::GamePersistenceSystem::slot);
  r.Field("updatePlayerPosition", &game::Persistence::GamePersistenceSystem::updatePlayerPosition);)
