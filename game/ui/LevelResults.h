#pragma once
// What the win page reads from the level manager: the level's own counters and its rank
// letter. The level manager implements it; without one the page shows no rank.
#include <string>

#include "game/flow/ServiceLinks.h"

namespace game {

class ILevelResults {
 public:
  virtual ~ILevelResults() = default;
  virtual int LevelCoins() const = 0;
  virtual int LevelKilledEnemies() const = 0;
  virtual std::string GetRank() = 0;
};

}  // namespace game
