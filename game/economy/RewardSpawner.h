#pragma once
// The one reward spawner of the run: enemies, bosses and breakable props ask it to throw
// rewards out at a point. Found in the loaded scenes or built from "Rewards/RewardSpawner",
// it survives scene loads and its spawn sequences run on it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RewardSpawner : public engine::Component {
  ENGINE_CLASS(RewardSpawner)
 public:
  static constexpr const char* kTemplate = "Rewards/RewardSpawner";
  static constexpr float kRoundDelay = 0.03f;

  static RewardSpawner* instance();

  // Template paths; a draw of the first entry creates nothing.
  std::vector<std::string> collectables;

  void SpawnRewards(engine::Vec2 position, int maxObjectsToGive);

 private:
  engine::Routine _Spawn(engine::Vec2 position, int maxObjectsToGive);
};

}  // namespace game
