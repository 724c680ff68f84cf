#pragma once
// What the win page reads from the level manager: the level's own counters and its rank
// letter, and the whole run's (by default the level's). The level manager implements it;
// without one the page shows no rank.
#include <string>

#include "game/flow/ServiceLinks.h"

namespace game {

class ILevelResults {
 public:
  virtual ~ILevelResults() = default;
  virtual int LevelCoins() const = 0;
  virtual int LevelKilledEnemies() const = 0;
  virtual std::string GetRank() = 0;
  virtual int RunCoins() const { return LevelCoins(); }
  virtual int RunKilledEnemies() const { return LevelKilledEnemies(); }
  virtual std::string GetRunRank() { return GetRank(); }
};

}  // namespace game
