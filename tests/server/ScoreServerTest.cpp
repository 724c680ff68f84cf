// score-server against the game's own ranking client, over HTTP and HTTPS on 127.0.0.1, with
// the SQLite store in a temporary folder; and the requests it must turn away.
#include <gtest/gtest.h>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingSettings.h"
#include "game/ranking/RankingWire.h"
#include "loopback/LoopbackServer.h"
#include "server/ScoreServer.h"
#include "support/TempFolder.h"

namespace {

using game::RankingApiClient;
using game::Top10Data;
using game::UserTop10Data;

// The score is passed as text because the game's record holds it as a string.
UserTop10Data _User(const std::string& id, const std::string& name, long long score) {
  UserTop10Data u;
  u.userId = id;
  u.userName = name;
  u.userScore = std::to_string(score);
  return u;
}

// A server on an ephemeral loopback port over the SQLite store, and the game's client.
class ScoreServerTest : public ::testing::Test {
 protected:
  ScoreServerTest() {
    rt.fixedStepMode = true;
    engine::Content::Install(rt);
    rt.CreateScene("Ranking");
  }
  // The address and the authority file are shared by the whole process; left set, they would carry
  // over into the next test.
  ~ScoreServerTest() override {
    RankingApiClient::url.clear();
    engine::HttpClient::Shared().SetCaFile("");
  }

  // Starts a server on the folder's database and points the client at it. Since the path is the
  // same on each call, a second Serve finds the scores of the first. Its ASSERTs leave only this
  // method, not the calling test.
  void Serve(scores::ServerOptions options = {}) {
    std::string error;
    store = scores::OpenScoreStore(folder / "scores.sqlite", &error);
    ASSERT_TRUE(store) << error;
    // Replaces any address the caller set. Port 0 lets the system pick a free one, and Url() below
    // gives the port really in use.
    options.listen = "127.0.0.1:0";
    server = std::make_unique<scores::ScoreServer>(*store, options);
    ASSERT_TRUE(server->Start(&error)) << error;
    RankingApiClient::url = server->Url();
  }

  // Drives the client by hand, polling HTTP and stepping the runtime until the callback has run,
  // for at most 2000 rounds. The final done() counts an answer that came in the last round.
  bool Step(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      engine::HttpClient::Shared().Poll(5);
      rt.StepFixed();
    }
    return done();
  }

  // The client's top list for `user` (who is submitted along the way); nothing on failure.
  std::optional<std::vector<UserTop10Data>> Top(const UserTop10Data& user) {
    std::optional<std::vector<UserTop10Data>> out;
    // Tells an answered failure, where the callback gets null, from no answer at all: the first
    // returns nothing, the second also fails the test.
    bool done = false;
    RankingApiClient* client = RankingApiClient::instance();
    EXPECT_TRUE(client->GetTop10(user, [&](const Top10Data* top) {
      done = true;
      if (top) out = top->users;
    }));
    EXPECT_TRUE(Step([&] { return done; }));
    return out;
  }
  // Submits the user's score as well as reading the record back, so tests also use it to fill the
  // store.
  std::optional<UserTop10Data> Profile(const UserTop10Data& user) {
    std::optional<UserTop10Data> out;
    bool done = false;
    EXPECT_TRUE(RankingApiClient::instance()->GetUserProfile(user, [&](const UserTop10Data* profile) {
      done = true;
      if (profile) out = *profile;
    }));
    EXPECT_TRUE(Step([&] { return done; }));
    return out;
  }

  // Folds each user into one string, such as "Bo:700#1", so a single comparison checks names,
  // scores, positions and order.
  static std::vector<std::string> Names(const std::vector<UserTop10Data>& users) {
    std::vector<std::string> out;
    for (const auto& u : users) out.push_back(u.userName + ":" + u.userScore + "#" + std::to_string(u.userPosition));
    return out;
  }

  // Members are destroyed in reverse order: the server goes before the store it was built on, and
  // the folder with the database file goes last.
  test_support::TempFolder folder{"scoreserver"};
  engine::Runtime rt;
  std::unique_ptr<scores::ScoreStore> store;
  std::unique_ptr<scores::ScoreServer> server;
};

TEST_F(ScoreServerTest, ClientKeepsBestScoresRanksTiesByWhoCameFirstAndSurvivesARestart) {
  Serve();
  ASSERT_TRUE(Profile(_User("a", "Ann", 500)));
  ASSERT_TRUE(Profile(_User("b", "Bo", 700)));
  ASSERT_TRUE(Profile(_User("c", "Cy", 500)));  // ties Ann, later
  // A worse run keeps the best score, but the new name is taken.
  auto ann = Profile(_User("a", "Ann \"the quick\"", 100));
  ASSERT_TRUE(ann);
  // The 100 does not replace 500. Bo's 700 is first, and Ann stays ahead of Cy's equal 500 because
  // she reached it earlier, hence position 2.
  EXPECT_EQ(ann->userScore, "500");
  EXPECT_EQ(ann->userPosition, 2);

  // Scores 10 to 21, all below the four named players, so the list has more users than it can
  // show.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Profile(_User("low" + std::to_string(i), "L" + std::to_string(i), 10 + i)));
  auto top = Top(_User("d", "Dee", 600));
  ASSERT_TRUE(top);
  // Sixteen users are stored by now. The ten shown are the four named ones and L11 to L6, with
  // scores 21 to 16.
  ASSERT_EQ(top->size(), 10u);
  EXPECT_EQ(Names(*top), (std::vector<std::string>{"Bo:700#1", "Dee:600#2", "Ann \"the quick\":500#3", "Cy:500#4",
                                                   "L11:21#5", "L10:20#6", "L9:19#7", "L8:18#8", "L7:17#9",
                                                   "L6:16#10"}));
  // The 0 leaves this user's best at 10, the lowest of the sixteen, so the position reaches beyond
  // the ten listed.
  auto last = Profile(_User("low0", "L0", 0));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->userPosition, 16);

  // Every acknowledged score is in the file: a new server on it answers the same.
  server.reset();
  Serve();
  // Asking for the list also submits a score. A 1 cannot lower Bo's 700, so the list must come
  // back unchanged.
  auto again = Top(_User("b", "Bo", 1));
  ASSERT_TRUE(again);
  EXPECT_EQ(Names(*again), Names(*top));
}

TEST_F(ScoreServerTest, HttpsWithTheAuthorityGivenInTheSettings) {
  loopback::TestCertificate certificate;
  scores::ServerOptions options;
  // The same certificate file is the server's identity here and, further down, the authority the
  // client is given.
  options.certFile = certificate.CertPath().string();
  options.keyFile = certificate.KeyPath().string();
  Serve(options);
  // rfind from position 0 matches only at the start, so this checks the scheme and host and leaves
  // the port open.
  ASSERT_EQ(server->Url().rfind("https://127.0.0.1:", 0), 0u) << server->Url();

  engine::Settings settings;
  settings.Set("ranking.userId", "me");
  settings.Set("ranking.endpoint", server->Url());
  game::ConfigureRanking(settings);
  // The refused certificate reaches the callback as null, so Top returns nothing although its own
  // expectations hold.
  EXPECT_FALSE(Top(_User("me", "Me", 42))) << "without the authority the certificate is not trusted";

  settings.Set("ranking.caFile", certificate.CertPath().string());
  // Changing the settings object is not enough; the client gets the authority through this second
  // call.
  game::ConfigureRanking(settings);
  auto top = Top(_User("me", "Me", 42));
  ASSERT_TRUE(top);
  EXPECT_EQ(Names(*top), std::vector<std::string>{"Me:42#1"});
}

std::string _Body(const std::string& function, const nlohmann::ordered_json& data) {
  return game::ranking::RequestBody(function, data);
}
// The score is taken as any JSON value, so the cases below can send a float, a text or a negative
// number in an otherwise valid record.
nlohmann::ordered_json _Data(nlohmann::ordered_json score, const std::string& name = "Eve") {
  return {{"userId", "eve"}, {"userName", name}, {"userPictureUrl", ""}, {"userScore", std::move(score)}};
}

TEST_F(ScoreServerTest, BadRequestsGet4xxAndChangeNothing) {
  scores::ServerOptions options;
  // Small enough for the 5000 spaces of the last case to exceed it, while the other bodies stay
  // below.
  options.maxBody = 4096;
  // Keeps the rate limit out of this test, where many requests arrive in a row from one address.
  options.rate = 0;
  Serve(options);
  // The starting record. The bad scores are mostly 9000, so one wrongly accepted would show as a
  // best above 50.
  ASSERT_TRUE(Profile(_User("eve", "Eve", 50)));

  auto withoutScore = _Data(1);
  withoutScore.erase("userScore");
  auto extra = _Data(9000);
  extra["admin"] = true;
  nlohmann::ordered_json top = {{"function", "getTop10"}, {"schema", game::ranking::kSchema},
                                {"getTop10Data", _Data(9000)}, {"more", 1}};
  // Some bodies are written out by hand because the JSON library could not produce them:
  // 18446744073709551616 is 2^64, one past the largest unsigned 64-bit integer, and dump() throws
  // on bytes that are not UTF-8. In the last case trailing spaces are still valid JSON, so size
  // alone is the reason for its 413.
  const struct {
    const char* what;
    std::string body;
    int status;
  } cases[] = {
      {"not JSON", "{\"function\": \"getTop10\",", 400},
      {"an array", "[1,2]", 400},
      {"unknown function", _Body("setScore", _Data(9000)), 400},
      {"data under the wrong member", R"({"function":"getTop10","schema":"BladeOfEmbers","getUserProfileData":{}})", 400},
      {"a member besides the three", top.dump(), 400},
      {"no score", _Body("getTop10", withoutScore), 400},
      {"a member besides the four", _Body("getTop10", extra), 400},
      {"a fractional score", _Body("getTop10", _Data(9000.5)), 400},
      {"a whole score written as a float", _Body("getTop10", _Data(9000.0)), 400},
      {"a score as text", _Body("getTop10", _Data("9000")), 400},
      {"a negative score", _Body("getTop10", _Data(-1)), 400},
      {"a score past 64 bits", R"({"function":"getTop10","schema":"BladeOfEmbers","getTop10Data":{"userId":"eve","userName":"Eve","userPictureUrl":"","userScore":18446744073709551616}})", 400},
      {"a name too long", _Body("getTop10", _Data(9000, std::string(65, 'n'))), 400},
      {"a name that is not UTF-8", R"({"function":"getTop10","schema":"BladeOfEmbers","getTop10Data":{"userId":"eve","userName":")" + std::string("\xC3\x28") + R"(","userPictureUrl":"","userScore":9000}})", 400},
      {"a name with a control character", _Body("getTop10", _Data(9000, "E\nve")), 400},
      {"ack data that is not empty", _Body("ack", {{"x", 1}}), 400},
      {"a body over the limit", _Body("getTop10", _Data(9000, "Eve") ) + std::string(5000, ' '), 413},
  };
  httplib::Client http("127.0.0.1", server->Port());
  for (const auto& c : cases) {
    auto res = http.Post("/games_score_api/", c.body, "application/json");
    // A refusal must still be an HTTP answer; a dropped connection fails here.
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
  }
  // The body is a valid one, so the path alone causes the 404.
  auto res = http.Post("/elsewhere/", _Body("getTop10", _Data(9000)), "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);

  // Reads the store directly, so the check does not itself submit a score the way a client call
  // would.
  auto eve = store->Find(game::ranking::kSchema, "eve", nullptr);
  ASSERT_TRUE(eve);
  EXPECT_EQ(eve->score, 50);
  EXPECT_EQ(eve->userName, "Eve");
}

TEST_F(ScoreServerTest, RateLimitPerAddressRefusesWithoutStoringAndRefills) {
  double now = 100;
  scores::ServerOptions options;
  options.rate = 2;
  // The server reads time from this variable, held by reference, so the test moves the clock
  // without sleeping.
  options.clock = [&now] { return now; };
  Serve(options);
  httplib::Client http("127.0.0.1", server->Port());
  auto send = [&](long long score) {
    auto res = http.Post("/games_score_api/", _Body("getUserProfile", _Data(score)), "application/json");
    // -1 stands for no answer, which matches none of the expected statuses.
    return res ? res->status : -1;
  };
  EXPECT_EQ(send(1), 200);
  EXPECT_EQ(send(2), 200);
  // Two requests fit at rate 2 while the clock stands still; the third is refused.
  EXPECT_EQ(send(3), 429);
  // Each score sent is higher than the one before, so a stored third request would read 3 here.
  EXPECT_EQ(store->Find(game::ranking::kSchema, "eve", nullptr)->score, 2);
  // Half a second at 2 per second earns back one request: the next is served and the one after it
  // refused.
  now += 0.5;
  EXPECT_EQ(send(4), 200);
  EXPECT_EQ(send(5), 429);
}

TEST(ScoreServerStart, RefusesBadListenSettings) {
  test_support::TempFolder folder{"scoreserver"};
  std::string error;
  auto store = scores::OpenScoreStore(folder / "s.sqlite", &error);
  ASSERT_TRUE(store) << error;
  // The first two are refused for being beyond loopback without a certificate. 99999 is above the
  // highest port, 65535, and the last case names files that do not exist in the folder.
  const struct {
    std::string listen, cert, key, expected;
  } cases[] = {
      {"0.0.0.0:0", "", "", "only served on loopback"},
      {"192.0.2.1:8080", "", "", "only served on loopback"},
      {"127.0.0.1", "", "", "not ADDR:PORT"},
      {"127.0.0.1:99999", "", "", "not a number from 0 to 65535"},
      {"127.0.0.1:0", "cert.pem", "", "needs both --cert and --key"},
      {"127.0.0.1:0", folder / "missing.pem", folder / "missing.key", "cannot load the certificate"},
  };
  for (const auto& c : cases) {
    scores::ServerOptions options;
    options.listen = c.listen;
    options.certFile = c.cert;
    options.keyFile = c.key;
    scores::ScoreServer server(*store, options);
    // Clears the previous case's message, which could otherwise satisfy the search below.
    error.clear();
    EXPECT_FALSE(server.Start(&error)) << c.listen;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.listen << ": " << error;
  }
  EXPECT_TRUE(scores::IsLoopbackHost("::1") && scores::IsLoopbackHost("127.8.0.1") && !scores::IsLoopbackHost("10.0.0.1"));
}

// A burst of players connecting at once must not overflow the listen queue: each connection
// dropped there waits a second for its retry. `ss` shows a listening socket's backlog as its
// Send-Q.
TEST(ScoreServerStart, ListensWithRoomForABurstOfConnections) {
  test_support::TempFolder folder{"scoreserver"};
  std::string error;
  auto store = scores::OpenScoreStore(folder / "s.sqlite", &error);
  ASSERT_TRUE(store) << error;
  scores::ServerOptions options;
  options.listen = "127.0.0.1:0";
  scores::ScoreServer server(*store, options);
  ASSERT_TRUE(server.Start(&error)) << error;
  // -H drops the header, so the first line read is the socket itself; the filter on the port keeps
  // other listeners out.
  const std::string command = "ss -ltnH 'sport = :" + std::to_string(server.Port()) + "' 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[512] = {};
  const bool listed = std::fgets(line, sizeof line, out) != nullptr;
  ::pclose(out);
  // popen starts a shell and succeeds even when 'ss' is missing, so a missing tool shows only as
  // empty output.
  if (!listed) GTEST_SKIP() << "no 'ss' (iproute2) to read the backlog with";
  char state[32] = {};
  int queued = -1, backlog = -1;
  // The columns are state, Recv-Q and Send-Q. %31s leaves room in the 32 bytes for the terminating
  // zero.
  ASSERT_EQ(std::sscanf(line, "%31s %d %d", state, &queued, &backlog), 3) << line;
  EXPECT_STREQ(state, "LISTEN");
  // Linux caps a backlog at net.core.somaxconn, so this also needs a host that allows 128.
  EXPECT_GE(backlog, 128) << line;
}

}  // namespace
