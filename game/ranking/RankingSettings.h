#pragma once
// Where the score service is and who the player is there, from the "ranking" section of the
// player's settings file:
//   "ranking": {"endpoint": "https://host/games_score_api/", "userId": "...", "userName": "...",
//               "caFile": "/path/authority.pem"}
// caFile, when set, is the only authority trusted for the service's certificate (a service
// hosted with its own authority).
// There is no built-in endpoint: without one every call fails at once. The player's id is
// made the first time it is asked for and saved, so it stays for the install.
#include <string>

#include "engine/platform/Settings.h"

namespace game {

struct RankingSettings {
  std::string endpoint;
  std::string userId;
  std::string userName;
  std::string caFile;

  // Reads the section; when it has no userId, makes one, sets it in `settings` and saves it
  // in the settings file (only that member: command-line overrides stay unsaved). False with
  // *error when the id could not be saved; the result is still usable (an id for this run).
  static RankingSettings From(engine::Settings& settings, std::string* error);

  // A new random id, independent of the engine's seeded generator (which replays repeat).
  static std::string NewUserId();

  // The settings the game's ranking pages use; ConfigureRanking fills them.
  static RankingSettings& Current();
};

// Fills RankingSettings::Current() from `settings` and points the client at its endpoint,
// or at endpointOverride when that is not empty (--ranking-endpoint), trusting its caFile. Logs and returns false
// when the player's new id could not be saved.
bool ConfigureRanking(engine::Settings& settings, const std::string& endpointOverride = {});

}  // namespace game
