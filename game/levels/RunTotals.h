#pragma once
// What the campaign's levels place for the hero to take and beat, read from their maps: the
// win page weighs the run's coins and kills against the coins and enemies of every level from
// Level01 to the one where the game is won. Counting from the maps, not from the levels as
// they were played, keeps the rank the same however often a level was replayed after a game
// over or the game was continued from a save.
#include <string>

namespace game {

struct PlacedTotals {
  int coins = 0;    // coins lying in the levels (not those in chests)
  int enemies = 0;  // objects whose template carries an enemy controller
};

// Level01 .. Level<lastLevel>; a missing or unreadable map counts nothing (and says so once
// in the log).
PlacedTotals PlacedInLevels(int lastLevel);

// The rank of the run, as a level's rank is computed, from the run's totals.
std::string RunRank(int coinsTaken, int enemiesKilled, const PlacedTotals& placed);

}  // namespace game
