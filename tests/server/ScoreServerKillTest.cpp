// The score-server executable killed with SIGKILL right after acknowledging scores, then run
// again on the same database: every acknowledged score, name and tie order is still there.
// SQLite in a temporary folder, and a real PostgreSQL when one can be started.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <map>

#include "PostgresInstance.h"
#include "ScoreServerProcess.h"
#include "game/ranking/RankingWire.h"
#include "support/TempFolder.h"

namespace {

using scoretest::Post;
using scoretest::UserBody;

class ScoreServerKillTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    database = folder / "scores.sqlite";
    if (GetParam() == "PostgreSQL") {
      static pgtest::PostgresInstance postgres;
      if (!postgres.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << postgres.Why();
      database = postgres.Url();
    }
  }

  // getUserProfile for the user with this score; the stored record, or nothing on a refusal.
  std::optional<game::UserTop10Data> Profile(const std::string& id, const std::string& name, std::int64_t score) {
    auto client = scoretest::NewClient(server.Port());
    const scoretest::Reply reply = Post(*client, UserBody("getUserProfile", id, name, score));
    EXPECT_EQ(reply.status, 200) << id << ": " << reply.body;
    std::string error;
    auto profile = game::ranking::ParseUserProfile(reply.body, &error);
    EXPECT_TRUE(profile) << error;
    return profile;
  }

  test_support::TempFolder folder{"scorekill"};
  std::string database;
  scoretest::ScoreServerProcess server{GAME_BUILD_DIR "/score-server", folder / "server.log"};
};

TEST_P(ScoreServerKillTest, EveryAcknowledgedScoreSurvivesSigkillAndRestart) {
  std::string error;
  ASSERT_TRUE(server.Start(database, &error)) << error;

  // Better, worse and equal runs; "tie" reaches 700 after "bo" and must stay behind it.
  const struct {
    const char* id;
    const char* name;
    std::int64_t score;
  } runs[] = {
      {"ann", "Ann", 300},   {"bo", "Bo", 700},         {"cy", "Cy \"quick\"", 150}, {"ann", "Ann", 900},
      {"dee", "Dée ☃", 40},  {"bo", "Bo", 20},          {"tie", "Tie", 700},         {"eve", "Eve", 0},
      {"cy", "Cy \"quick\"", 151}, {"ann", "Ann B", 10}, {"fay", "Fay", 555},
  };
  std::map<std::string, std::int64_t> best;
  std::map<std::string, std::string> names;
  for (const auto& r : runs) {
    auto stored = Profile(r.id, r.name, r.score);
    ASSERT_TRUE(stored) << r.id;
    best[r.id] = std::max(best[r.id], r.score);
    names[r.id] = r.name;
    ASSERT_EQ(stored->userScore, std::to_string(best[r.id])) << r.id;
  }
  // Killed straight after the last acknowledgement: nothing may be waiting to be written.
  server.Kill();
  ASSERT_TRUE(server.Start(database, &error)) << error;

  auto client = scoretest::NewClient(server.Port());
  const scoretest::Reply reply = Post(*client, UserBody("getTop10", "eve", "Eve", 0));
  ASSERT_EQ(reply.status, 200) << reply.body;
  auto top = game::ranking::ParseTop10(reply.body, &error);
  ASSERT_TRUE(top) << error;
  std::vector<std::string> shown;
  for (const auto& u : top->users)
    shown.push_back(u.userId + "/" + u.userName + ":" + u.userScore + "#" + std::to_string(u.userPosition));
  EXPECT_EQ(shown, (std::vector<std::string>{"ann/Ann B:900#1", "bo/Bo:700#2", "tie/Tie:700#3", "fay/Fay:555#4",
                                             "cy/Cy \"quick\":151#5", "dee/Dée ☃:40#6", "eve/Eve:0#7"}));
  for (const auto& [id, score] : best) {
    auto stored = Profile(id, names[id], 0);
    ASSERT_TRUE(stored) << id;
    EXPECT_EQ(stored->userScore, std::to_string(score)) << id;
  }
  EXPECT_TRUE(server.Stop()) << "the restarted server stops cleanly on SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerKillTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& test) { return test.param; });

}  // namespace
