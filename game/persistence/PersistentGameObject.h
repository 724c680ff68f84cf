#pragma once
// Marks an object whose ISavableGameObject state is saved under `gameObjectId` in the
// current slot (the record file is named by the id, unchanged).
#include <string>

#include "engine/core/Component.h"

namespace game {

class PersistentGameObject : public engine::Component {
  ENGINE_CLASS(PersistentGameObject)

 public:
  std::string gameObjectId;

  void SetId(const std::string& id) { gameObjectId = id; }
  const std::string& GetId() const { return gameObjectId; }
};

}  // namespace game
