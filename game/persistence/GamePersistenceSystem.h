#pragma once
// The older whole-game save: one unencrypted "game.data" summary per slot folder, through
// persistence::legacy::GamePersistenceStore on the persistent data folder. Kept because the
// save folders may hold such files; nothing in the levels relies on it.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/flow/Reporters.h"
#include "game/persistence/GamePersistenceStore.h"

namespace game::Persistence {

using GameData = persistence::legacy::GameData;
using VectorSerializable3 = persistence::legacy::VectorSerializable3;

inline engine::Vec3 ToVector(const VectorSerializable3& v) { return {v.x, v.y, v.z}; }

class GamePersistenceSystem : public engine::Component, public ISceneStateReporter {
  ENGINE_CLASS(GamePersistenceSystem)

 public:
  static GamePersistenceSystem* instance();

  std::string slot = "slot0";
  bool updatePlayerPosition = false;

  void CheckCurrentSlot();
  void SaveGame(const GameData& gameData);
  // Nothing when the file is absent or holds another kind of value; throws when the file
  // does not deserialise.
  std::optional<GameData> LoadGame();
  std::optional<GameData> LoadGameAndUpdatePlayerPosition();
  void DeleteGame();

  void OnLoadSceneStart() override;
  void OnNewSceneLoaded() override {}

  void Awake() override;

 private:
  persistence::legacy::GamePersistenceStore _Store() const;
  engine::Routine _ReadAgain();
};

}  // namespace game::Persistence
