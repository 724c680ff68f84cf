/*
 * Copies the save slots' scores into a local SQLite store and reads the ranking back as the
 * records the online client also uses. Refresh opens the store, submits the slots and only then
 * asks for the top 10 and the current slot's place, so the positions take in the newest scores.
 */
#include "game/ranking/LocalBoard.h"

#include <filesystem>

#include "engine/platform/Platform.h"
#include "game/persistence/SaveSystem.h"
#include "game/ranking/RankingWire.h"
#include "server/store/ScoreStore.h"

namespace game {

namespace {

// Ids count from 0 and shown names from 1: slot 0 is "slot-0" and "Slot 1".
std::string _SlotId(int slot) { return "slot-" + std::to_string(slot); }

UserTop10Data _Wire(const scores::ScoreRecord& record) {
  UserTop10Data user;
  user.userId = record.userId;
  user.userName = record.userName;
  user.userScore = std::to_string(record.score);
  user.userPosition = static_cast<int>(record.position);
  return user;
}

}  // namespace

std::string LocalBoard::SlotName(int slot) { return "Slot " + std::to_string(slot + 1); }

std::optional<Top10Data> LocalBoard::Refresh(UserTop10Data* current, std::string* error) {
  const std::string folder = engine::Platform::PersistentDataPath();
  std::error_code ignored;
  // A failure here is ignored because opening the store in a missing folder fails in turn and ends
  // the refresh.
  std::filesystem::create_directories(folder, ignored);
  const std::string path = folder + "/" + kFileName;
  auto store = scores::OpenSqliteScoreStore(path, error);
  if (!store) return std::nullopt;
  const auto slots = SaveSystem::LoadSlots();
  for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
    // An empty slot has no run to show.
    if (slots[slot].score <= 0) continue;
    if (!store->Submit(ranking::kSchema, {_SlotId(slot), SlotName(slot), "", slots[slot].score, 0}, error))
      return std::nullopt;
  }
  auto top = store->Top(ranking::kSchema, 10, error);
  if (!top) return std::nullopt;
  Top10Data out;
  out.apiErrorData = ApiErrorData(0, "");
  for (const scores::ScoreRecord& record : *top) out.users.push_back(_Wire(record));

  const int slot = static_cast<int>(SaveSystem::currentSlot);
  *current = UserTop10Data{_SlotId(slot), SlotName(slot), "0", "", 0};
  // No record together with an empty error means the slot has no run, and the zero record above
  // stands. For this test to work, error must be empty on entry.
  if (auto mine = store->Find(ranking::kSchema, _SlotId(slot), error)) *current = _Wire(*mine);
  else if (!error->empty()) return std::nullopt;
  // The slots' bests just went into the board's file (in a browser, to the page's storage).
  engine::Platform::FlushPersistentData();
  return out;
}

}  // namespace game
