// The ranking section of the player's settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ScoreServer.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingSettings.h"

namespace {

using game::RankingSettings;

// Checks how the ranking section is read, how a missing player id is made and written back, and
// how the result reaches the client's static url. Each test fills an engine::Settings from a file
// or in memory, passes it to RankingSettings::From or ConfigureRanking, and compares the values
// returned, the file on disk or the shared state. That state outlives a test, so the one that sets
// the url clears it at the end.
nlohmann::json _Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str());
}

TEST(RankingSettings, ThePlayerIdIsMadeOnceAndSavedWithoutTheRunsOverrides) {
  rankingtest::TempFolder folder;
  const std::string file = folder / "settings.json";
  std::ofstream(file) << R"({"language": "es", "ranking": {"endpoint": "https://scores.example/games_score_api/",
                             "userName": "Ann"}})";
  engine::Settings settings;
  ASSERT_TRUE(settings.Load(file));
  // Changes the language in memory before From saves the new id; the file must still say "es"
  // afterwards.
  ASSERT_TRUE(settings.ApplyOverride("language=fr"));

  std::string error;
  const RankingSettings first = RankingSettings::From(settings, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(first.endpoint, "https://scores.example/games_score_api/");
  EXPECT_EQ(first.userName, "Ann");
  EXPECT_EQ(first.userId.size(), 32u);
  EXPECT_EQ(settings.GetString("ranking.userId", ""), first.userId);
  const auto saved = _Read(file);
  EXPECT_EQ(saved["ranking"]["userId"], first.userId);
  EXPECT_EQ(saved["ranking"]["userName"], "Ann");
  EXPECT_EQ(saved["language"], "es") << "the override is for this run only";

  // A second Settings loaded from the same file stands for the next run, which must find the saved
  // id and not make another.
  engine::Settings again;
  again.Load(file);
  EXPECT_EQ(RankingSettings::From(again, &error).userId, first.userId);
}

TEST(RankingSettings, ConfigurePointsTheClientAtTheEndpointOrTheFlag) {
  rankingtest::TempFolder folder;
  engine::Settings settings;
  settings.Load(folder / "settings.json");
  EXPECT_TRUE(game::ConfigureRanking(settings));
  EXPECT_EQ(game::RankingApiClient::url, "") << "no built-in service";
  EXPECT_FALSE(RankingSettings::Current().userId.empty());

  settings.Set("ranking.endpoint", "https://a.example/games_score_api/");
  game::ConfigureRanking(settings);
  EXPECT_EQ(game::RankingApiClient::url, "https://a.example/games_score_api/");
  // The second argument wins over the endpoint held in the settings, both in the url and in
  // Current().
  game::ConfigureRanking(settings, "http://127.0.0.1:9/games_score_api/");
  EXPECT_EQ(game::RankingApiClient::url, "http://127.0.0.1:9/games_score_api/");
  EXPECT_EQ(RankingSettings::Current().endpoint, "http://127.0.0.1:9/games_score_api/");
  game::RankingApiClient::url.clear();
}

TEST(RankingSettings, WrongTypesReadAsUnsetAndIdsDoNotRepeat) {
  engine::Settings settings;
  settings.Set("ranking", nlohmann::ordered_json{{"endpoint", 5}, {"userName", nullptr}});
  std::string error;
  const RankingSettings s = RankingSettings::From(settings, &error);
  EXPECT_EQ(s.endpoint, "");
  EXPECT_EQ(s.userName, "");
  // These settings were never loaded from a file, so the id cannot be kept: From reports that but
  // still returns an id to use.
  EXPECT_NE(error.find("no settings file"), std::string::npos) << "nowhere to keep the id: " << error;
  EXPECT_FALSE(s.userId.empty());

  std::set<std::string> ids;
  // The set drops duplicates, so a size of 100 means that no id came twice.
  for (int i = 0; i < 100; ++i) ids.insert(RankingSettings::NewUserId());
  EXPECT_EQ(ids.size(), 100u);
}

}  // namespace
