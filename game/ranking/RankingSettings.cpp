/*
 * Loads the ranking section into one shared RankingSettings and hands its endpoint and caFile to
 * the API client and the shared HTTP client. ConfigureRanking has to run before a ranking page is
 * shown, since the page reads Current() and the client's url.
 */
#include "game/ranking/RankingSettings.h"

#include <cstdio>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "game/ranking/RankingApiClient.h"

namespace game {

RankingSettings RankingSettings::From(engine::Settings& settings, std::string* error) {
  RankingSettings out;
  out.endpoint = settings.GetString("ranking.endpoint", "");
  out.userId = settings.GetString("ranking.userId", "");
  out.userName = settings.GetString("ranking.userName", "");
  out.caFile = settings.GetString("ranking.caFile", "");
  if (!out.userId.empty()) return out;

  out.userId = NewUserId();
  settings.Set("ranking.userId", out.userId);
  // Saved through a fresh copy of the file, so that overrides applied to `settings` for
  // this run are not written along with the id.
  engine::Settings onDisk;
  // The id is already in `out` and `settings`, so this run can use it although nothing is saved.
  if (settings.path().empty()) {
    *error = "no settings file to keep the player's id in";
    return out;
  }
  onDisk.Load(settings.path());
  onDisk.Set("ranking.userId", out.userId);
  onDisk.Save(error);
  return out;
}

std::string RankingSettings::NewUserId() {
  std::random_device device;
  char text[33];
  // Each pass writes 8 hex digits and a terminator that the next pass overwrites: offsets 0, 8, 16
  // and 24, the last terminator landing in text[32].
  for (int i = 0; i < 4; ++i) std::snprintf(text + 8 * i, 9, "%08x", unsigned(device()));
  return text;
}

RankingSettings& RankingSettings::Current() {
  static RankingSettings settings;
  return settings;
}

bool ConfigureRanking(engine::Settings& settings, const std::string& endpointOverride) {
  std::string error;
  RankingSettings::Current() = RankingSettings::From(settings, &error);
  if (!error.empty()) engine::Log::Warning("Ranking settings: ", error);
  // Applied after From, so the override wins for this run and never reaches the file.
  if (!endpointOverride.empty()) RankingSettings::Current().endpoint = endpointOverride;
  RankingApiClient::url = RankingSettings::Current().endpoint;
  engine::HttpClient::Shared().SetCaFile(RankingSettings::Current().caFile);
  return error.empty();
}

}  // namespace game
