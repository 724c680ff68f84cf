// `game ranking ...` run in-process against a local service, checking what it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ScoreServer.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingCommand.h"

namespace {

// Runs the ranking command in-process against a local HTTP server and compares its exit status,
// stdout and stderr with fixed text. The fixture installs one handler that picks its answer by the
// "function" member of the request body; Run builds the argument vector, captures both streams and
// returns them with the status. The server's address reaches the command as an option or through
// the settings file that Run names, so a test that needs that file writes it before calling Run.
struct Result {
  int status;
  std::string out, err;
};

class RankingCommandTest : public ::testing::Test {
 protected:
  RankingCommandTest() {
    server.SetHandler([this](const httplib::Request& req, httplib::Response& res) {
      const auto body = nlohmann::json::parse(req.body);
      const std::string fn = body["function"];
      if (fn == "getTop10") {
        // Ann has no position and Bo no score, so the printed lines must show the defaults:
        // position 12 and score "0".
        res.set_content(R"([{"userName":"Ann","userScore":10},{"userName":"Bo \"B\"","userPosition":2}])",
                        "application/json");
      } else if (fn == "getUserProfile") {
        // Echoes the record it was sent with a position added, so the printed profile shows what
        // the options put into the request.
        nlohmann::json me = body["getUserProfileData"];
        me["userPosition"] = 4;
        res.set_content(me.dump(), "application/json");
      } else {
        res.set_content(failAck ? "" : "{}", "application/json");
        if (failAck) res.status = 503;
      }
    });
    server.Start();
  }
  // The url is static and would carry this test's endpoint into the next one.
  ~RankingCommandTest() override { game::RankingApiClient::url.clear(); }

  std::string SettingsFile() const { return folder / "settings.json"; }

  Result Run(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--settings", SettingsFile()});
    args.insert(args.begin(), {"game", "ranking"});
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the command
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = game::RunRankingCommand(int(argv.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    return {status, out, testing::internal::GetCapturedStderr()};
  }

  bool failAck = false;
  rankingtest::TempFolder folder;
  rankingtest::ScoreServer server;
};

TEST_F(RankingCommandTest, PrintsTheRecordsAsJsonLines) {
  const Result top = Run({"top10", "--ranking-endpoint", server.Url()});
  ASSERT_EQ(top.status, 0) << top.err;
  EXPECT_EQ(top.out,
            "{\"userId\":\"\",\"userName\":\"Ann\",\"userScore\":\"10\",\"userPictureUrl\":\"\",\"userPosition\":12}\n"
            "{\"userId\":\"\",\"userName\":\"Bo \\\"B\\\"\",\"userScore\":\"0\",\"userPictureUrl\":\"\","
            "\"userPosition\":2}\n");

  const Result me = Run({"profile", "--ranking-endpoint", server.Url(), "--user-id", "u1", "--user-name", "Zed",
                         "--score", "77"});
  ASSERT_EQ(me.status, 0) << me.err;
  EXPECT_EQ(me.out,
            "{\"userId\":\"u1\",\"userName\":\"Zed\",\"userScore\":\"77\",\"userPictureUrl\":\"\",\"userPosition\":4}\n");

  const Result ack = Run({"ack", "--ranking-endpoint", server.Url()});
  ASSERT_EQ(ack.status, 0) << ack.err;
  EXPECT_EQ(ack.out, "{\"statusCode\":0,\"message\":\"ok\",\"body\":\"{}\"}\n");
}

TEST_F(RankingCommandTest, TheSettingsFileGivesWhatTheOptionsDoNot) {
  std::ofstream(SettingsFile())
      << nlohmann::json{{"ranking", {{"endpoint", server.Url()}, {"userName", "Saved"}}}}.dump();
  const Result me = Run({"profile"});
  ASSERT_EQ(me.status, 0) << me.err;
  const auto record = nlohmann::json::parse(me.out);
  EXPECT_EQ(record["userName"], "Saved");
  EXPECT_EQ(record["userId"].get<std::string>().size(), 32u) << "the id made for this install";
  EXPECT_EQ(record["userId"], nlohmann::json::parse(server.Requests().back().body)["getUserProfileData"]["userId"]);
}

TEST_F(RankingCommandTest, FailuresGoToStderrWithStatusOne) {
  failAck = true;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  // Status 1 is a call that could not be carried out, status 2 a command line that was not
  // understood. The first case has no endpoint because this test writes none to the settings file.
  const Case cases[] = {
      {{"top10"}, 1, "no score service endpoint is configured"},
      {{"ack", "--ranking-endpoint", server.Url()}, 1, "HTTP 503"},
      {{"top10", "--ranking-endpoint", "http://127.0.0.1:" + std::to_string(rankingtest::ClosedPort()) + "/"}, 1,
       "ranking top10 failed"},
      {{"profile", "--ranking-endpoint", server.Url(), "--score", "lots"}, 1, "userScore is not an integer"},
      {{"scores"}, 2, "unknown ranking call"},
      {{"top10", "--score"}, 2, "needs a value"},
      {{"top10", "--colour", "red"}, 2, "unknown ranking option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

}  // namespace
