#pragma once
// A component that keeps its own state across scene changes. The object also needs a
// PersistentGameObject, whose id names the record the state is stored under.
#include "game/persistence/SaveValue.h"

namespace game {

class ISavableGameObject {
 public:
  virtual ~ISavableGameObject() = default;
  // Saved at every scene load start.
  virtual persistence::SaveValue SaveState() = 0;
  virtual void LoadState(const persistence::SaveValue& stateData) = 0;
  // The whole-game pair.
  virtual void OnLoadGame(const persistence::SaveValue& stateData) = 0;
  virtual persistence::SaveValue OnSaveGame() = 0;
};

}  // namespace game
