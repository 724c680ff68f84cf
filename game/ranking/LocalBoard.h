#pragma once
// The leaderboard of this machine, shown when no score service is set: the best runs of the
// save slots, kept in "local_scores.sqlite" in the data folder by the score service's own
// SQLite store, so a slot's best survives the slot being started over or deleted.
#include <optional>
#include <string>

#include "game/ranking/RankingRecords.h"

namespace game {

class LocalBoard {
 public:
  static constexpr const char* kFileName = "local_scores.sqlite";

  // Takes every slot's saved score into the board (each slot keeps its best), then gives the
  // top 10 and, in *current, the current slot's record with its position (its score 0 and
  // position 0 when that slot has no run yet). Nothing, with *error, when the board's file
  // cannot be used.
  static std::optional<Top10Data> Refresh(UserTop10Data* current, std::string* error);

  // The name a slot's runs go by on the board: "Slot 1" for the first.
  static std::string SlotName(int slot);
};

}  // namespace game
