// The score service client against a real server on 127.0.0.1 (HTTPS with a certificate made
// for the test, or plain HTTP where the loopback exception is the point), driven by frames.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScoreServer.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "game/ranking/RankingApiClient.h"

namespace {

using game::RankingApiClient;
using game::Top10Data;
using game::UserTop10Data;
using rankingtest::Gate;
using rankingtest::ScoreServer;
using rankingtest::StepUntil;
using rankingtest::TestCertificate;

// One score is a string and the other a number, because the client has to accept both and keep
// them as text.
const char* kTop = R"([{"userId":"a","userName":"Ann","userScore":"1500","userPosition":1},
                      {"userId":"b","userName":"Bo","userScore":1400,"userPosition":2}])";
const char* kProfile = R"({"userId":"me","userName":"Me","userScore":"300","userPosition":31})";

// A body that is not JSON, or has no usable function name, gives an empty string instead of an
// exception escaping into the server's handler.
std::string _FunctionOf(const httplib::Request& req) {
  try {
    return nlohmann::json::parse(req.body).value("function", "");
  } catch (const nlohmann::json::exception&) {
    return "";
  }
}

// Records how often each callback ran and with what.
struct Calls {
  // Counts each run, including those with a null result, so count minus withData is the number of
  // failures reported.
  int count = 0;
  int withData = 0;
  std::vector<std::string> names;
  // The callback holds a pointer to this object, so a Calls must stay in place until its request
  // has ended or been cancelled.
  RankingApiClient::Top10Callback Top() {
    return [this](const Top10Data* top) {
      ++count;
      if (!top) return;
      ++withData;
      for (const auto& u : top->users) names.push_back(u.userName);
    };
  }
  RankingApiClient::UserCallback User() {
    return [this](const UserTop10Data* user) {
      ++count;
      if (!user) return;
      ++withData;
      names.push_back(user->userName);
    };
  }
};

class RankingClientTest : public ::testing::Test {
 protected:
  RankingClientTest() {
    rt.fixedStepMode = true;
    engine::Content::Install(rt);
    rt.CreateScene("Ranking");
    // Makes the shared HTTP client accept the certificate generated for this test. The setting
    // outlives the fixture, as does the static url, so the destructor resets both.
    engine::HttpClient::Shared().SetCaFileForTests(cert.CertPath().string());
  }
  ~RankingClientTest() override {
    // Runs before the members are destroyed, so a handler still waiting at the gate is released
    // before the server goes away.
    gate->Open();
    RankingApiClient::url.clear();
    engine::HttpClient::Shared().SetCaFileForTests("");
  }

  // Answers every function like a working service; "getTop10" waits at the gate when held.
  void ServeNormally(bool holdTop = false) {
    // The handler takes its own shared reference to the gate, so the gate lives as long as the
    // handler may wait on it. Only the top list is held back; profiles and acks are still answered
    // meanwhile.
    server.SetHandler([gate = gate, holdTop](const httplib::Request& req, httplib::Response& res) {
      const std::string fn = _FunctionOf(req);
      if (fn == "getTop10") {
        if (holdTop) gate->Wait();
        res.set_content(kTop, "application/json");
      } else if (fn == "getUserProfile") {
        res.set_content(kProfile, "application/json");
      } else {
        res.set_content("{\"ok\":true}", "application/json");
      }
    });
    server.Start();
    RankingApiClient::url = server.Url();
  }

  RankingApiClient* Client() {
    RankingApiClient* client = RankingApiClient::instance();
    EXPECT_NE(client, nullptr);
    return client;
  }

  // The quotes in the name make each request exercise JSON escaping. The score is text in the
  // record but goes out as a bare number, so "1200" becomes 1200.
  static UserTop10Data Player(std::string score = "300") {
    UserTop10Data u;
    u.userId = "me";
    u.userName = "Me \"quoted\"";
    u.userScore = std::move(score);
    return u;
  }

  engine::Runtime rt;
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  TestCertificate cert;
  // Takes a pointer to the certificate, which is therefore declared first and destroyed later.
  ScoreServer server{&cert};
  engine::LogCapture log;
};

TEST_F(RankingClientTest, TopListOverHttpsSendsTheWireFormatAndParsesTheAnswer) {
  ServeNormally();
  RankingApiClient* client = Client();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->gameObject()->scene(), rt.dontDestroyOnLoadScene());
  EXPECT_EQ(client->timeoutSeconds, 10) << "from the template";

  Calls calls;
  // True means only that the call was accepted; the answer arrives through the callback while
  // frames are stepped.
  ASSERT_TRUE(client->GetTop10(Player("1200"), calls.Top()));
  EXPECT_TRUE(client->sendingRequest);
  EXPECT_FALSE(client->responseIsReady);
  EXPECT_EQ(calls.count, 0) << "never inside the call";
  ASSERT_TRUE(StepUntil(rt, [&] { return calls.count > 0; }));
  // The extra frames give a wrongly repeated callback the chance to show up before the count is
  // checked.
  for (int i = 0; i < 5; ++i) rt.StepFixed();

  // Compared as exact text, so the order of the keys counts, and the empty picture URL is sent
  // rather than left out.
  const std::string body =
      R"({"function":"getTop10","schema":"BladeOfEmbers","getTop10Data":{"userId":"me",)"
      R"("userName":"Me \"quoted\"","userPictureUrl":"","userScore":1200}})";
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/games_score_api/");
  EXPECT_EQ(requests[0].contentType, "application/json");
  EXPECT_EQ(requests[0].accept, "application/json");
  EXPECT_EQ(requests[0].body, body);

  EXPECT_EQ(calls.count, 1);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(client->top10Data.users.at(1).userScore, "1400");
  EXPECT_EQ(client->top10Data.apiErrorData.errorCode, 0);
  // Zero marks success here, not the HTTP status; the failure cases below expect -1.
  EXPECT_EQ(client->response.statusCode, 0);
  EXPECT_EQ(client->response.message, "ok");
  EXPECT_EQ(client->jsonRequest, body);
  EXPECT_EQ(client->jsonResponse, kTop);
  EXPECT_EQ(client->function, "getTop10");
  EXPECT_TRUE(client->responseIsReady);
  EXPECT_FALSE(client->sendingRequest);
  EXPECT_EQ(log.Count(R"(getScoreListData ->{"userId":"me","userName":"Me \"quoted\"",)"), 1);
  EXPECT_EQ(log.Count("REQUEST JSON: " + body), 1);
  EXPECT_EQ(log.Count(std::string("function:getTop10 res ") + kTop), 1);
}

TEST_F(RankingClientTest, ProfileAndAckOverHttps) {
  ServeNormally();
  RankingApiClient* client = Client();
  Calls calls;
  ASSERT_TRUE(client->GetUserProfile(Player(), calls.User()));
  ASSERT_TRUE(StepUntil(rt, [&] { return calls.count > 0; }));
  EXPECT_EQ(calls.withData, 1);
  EXPECT_EQ(client->userTop7Data.userPosition, 31);
  EXPECT_EQ(client->userTop7Data.userScore, "300");
  EXPECT_EQ(log.Count("GetUserProfile ->"), 1);

  client->CheckServer();
  // The ack has no callback to wait for. The wait works because starting a request clears
  // responseIsReady, which the profile answer left true.
  ASSERT_TRUE(StepUntil(rt, [&] { return client->responseIsReady; }));
  EXPECT_EQ(client->response.message, "ok");
  EXPECT_EQ(client->jsonResponse, "{\"ok\":true}");
  EXPECT_EQ(server.Requests().back().body, R"({"function":"ack","schema":"BladeOfEmbers","ackData":{}})");
  EXPECT_EQ(calls.count, 1) << "the ack calls no callback of the profile";
}

// Each way a call can fail reaches its one callback with no data, and the next call works.
TEST_F(RankingClientTest, FailuresReachTheCallbackWithoutData) {
  server.Routes().Post("/to-plain", [](const httplib::Request&, httplib::Response& res) {
    // Status 307 keeps the method and body, so a client that followed it would repeat the POST
    // over plain HTTP.
    res.set_redirect("http://127.0.0.1:" + std::to_string(rankingtest::ClosedPort()) + "/games_score_api/", 307);
  });
  server.SetHandler([gate = gate](const httplib::Request& req, httplib::Response& res) {
    // The player's userId picks the failure: it is read from the object named after the function,
    // such as "getTop10Data". An id that matches no mode gets a success status with an empty body.
    const std::string mode = nlohmann::json::parse(req.body)[_FunctionOf(req) + "Data"].value("userId", "");
    if (mode == "404") res.status = 404;
    if (mode == "500") res.status = 500, res.set_content("{\"error\":\"boom\"}", "application/json");
    if (mode == "html") res.set_content("<html>maintenance</html>", "text/html");
    if (mode == "object") res.set_content("{\"userName\":\"Ann\"}", "application/json");
    // This is valid JSON for an empty list, 5002 bytes long, so only the limit of 1000 bytes can
    // make it fail.
    if (mode == "huge") res.set_content("[" + std::string(5000, ' ') + "]", "application/json");
    if (mode == "slow") gate->Wait(), res.set_content("[]", "application/json");
  });
  server.Start();
  struct Case {
    const char* name;
    std::string url;
    const char* userId;
    const char* logged;
  };
  const Case cases[] = {
      {"not found", server.Url(), "404", "HTTP 404"},
      {"server error", server.Url(), "500", "HTTP 500"},
      {"not json", server.Url(), "html", "not valid JSON"},
      {"not an array", server.Url(), "object", "expected an array"},
      {"oversized", server.Url(), "huge", "function:getTop10 error "},
      {"timeout", server.Url(), "slow", "function:getTop10 error "},
      {"refused", "http://127.0.0.1:" + std::to_string(rankingtest::ClosedPort()) + "/games_score_api/", "x",
       "function:getTop10 error "},
      {"redirect to plain http", server.Url("/to-plain"), "x", "function:getTop10 error "},
      {"plain http off loopback", "http://192.0.2.1/games_score_api/", "x", "function:getTop10 error "},
  };
  RankingApiClient* client = Client();
  // Both limits are lowered so that the oversized and slow answers exceed them quickly; the slow
  // handler stays at the gate well past 0.3 seconds.
  client->maxResponseBytes = 1000;
  client->timeoutSeconds = 0.3f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases expect the same log text, so a line left by an earlier case would satisfy a
    // later one.
    log.Clear();
    RankingApiClient::url = c.url;
    UserTop10Data player = Player();
    player.userId = c.userId;
    Calls calls;
    // Even a call that is bound to fail is accepted; the failure is reported through the callback,
    // not the return value.
    ASSERT_TRUE(client->GetTop10(player, calls.Top()));
    ASSERT_TRUE(StepUntil(rt, [&] { return calls.count > 0; }));
    for (int i = 0; i < 3; ++i) rt.StepFixed();
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.withData, 0);
    EXPECT_EQ(client->response.statusCode, -1);
    EXPECT_TRUE(client->responseIsReady);
    EXPECT_FALSE(client->sendingRequest);
    EXPECT_GE(log.Count(c.logged), 1) << (log.lines().empty() ? "" : log.lines().back());
  }
  // Releases the handler of the timeout case, which is still waiting although the client gave up
  // on it.
  gate->Open();

  RankingApiClient::url = server.Url();
  Calls profile;
  // The id "me" selects no mode, so the body is empty. This also shows that the client takes new
  // calls after the failures.
  ASSERT_TRUE(client->GetUserProfile(Player(), profile.User()));
  ASSERT_TRUE(StepUntil(rt, [&] { return profile.count > 0; }));
  EXPECT_EQ(profile.count, 1);
  EXPECT_EQ(profile.withData, 0) << "an empty answer is no user record";
}

TEST_F(RankingClientTest, AnUntrustedCertificateIsANetworkFailure) {
  ServeNormally();
  // Withdraws the trust the fixture set up, and must come before the request is made.
  engine::HttpClient::Shared().SetCaFileForTests("");
  Calls calls;
  ASSERT_TRUE(Client()->GetTop10(Player(), calls.Top()));
  ASSERT_TRUE(StepUntil(rt, [&] { return calls.count > 0; }));
  EXPECT_EQ(calls.withData, 0);
  // The connection fails during the TLS handshake, before any part of the request is sent.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RankingClientTest, PlainHttpWorksOnLoopback) {
  // Built without a certificate, so it speaks plain HTTP; the fixture's own server is not started
  // in this test.
  ScoreServer plain;
  plain.SetHandler([](const httplib::Request&, httplib::Response& res) { res.set_content(kTop, "application/json"); });
  plain.Start();
  RankingApiClient::url = plain.Url();
  Calls calls;
  ASSERT_TRUE(Client()->GetTop10(Player(), calls.Top()));
  ASSERT_TRUE(StepUntil(rt, [&] { return calls.count > 0; }));
  EXPECT_EQ(calls.withData, 1);
  EXPECT_EQ(calls.names.size(), 2u);
}

TEST_F(RankingClientTest, LocalProblemsFailWithoutAnyRequest) {
  server.Start();
  RankingApiClient* client = Client();
  struct Case {
    const char* name;
    std::string url;
    std::string score;
    const char* logged;
  };
  // The second score begins with digits but is not a whole number, so the client has to check the
  // entire string and not just the leading 10.
  const Case cases[] = {
      {"no endpoint", "", "10", "no score service endpoint is configured"},
      {"score not an integer", server.Url(), "10\", \"admin\": true, \"x\": \"", "userScore is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankingApiClient::url = c.url;
    Calls top, user;
    ASSERT_TRUE(client->GetTop10(Player(c.score), top.Top()));
    EXPECT_EQ(top.count, 0);
    // A single frame is enough because nothing waits on a network, yet the callback still does not
    // run inside the call itself.
    rt.StepFixed();
    EXPECT_EQ(top.count, 1) << "fails on the next frame, with no network";
    EXPECT_EQ(top.withData, 0);
    ASSERT_TRUE(client->GetUserProfile(Player(c.score), user.User()));
    rt.StepFixed();
    EXPECT_EQ(user.count, 1);
    EXPECT_EQ(user.withData, 0);
    // The log is not cleared between cases, but each case has its own message, so exactly one line
    // per function is right.
    EXPECT_EQ(log.Count(std::string("function:getTop10 error ") + c.logged), 1);
    EXPECT_EQ(log.Count(std::string("function:getUserProfile error ") + c.logged), 1);
  }
  EXPECT_TRUE(server.Requests().empty());
}

// The client once kept every callback and called them all on every later answer; now each
// runs once, for its own request, and the ack never reopens the gate of another call.
TEST_F(RankingClientTest, EachCallbackRunsOnceForItsOwnRequest) {
  ServeNormally(/*holdTop=*/true);
  RankingApiClient* client = Client();
  Calls first, dropped, droppedProfile, profile, second;
  ASSERT_TRUE(client->GetTop10(Player(), first.Top()));
  // A data call made while another is in flight returns false, and its callback is dropped rather
  // than queued.
  EXPECT_FALSE(client->GetTop10(Player(), dropped.Top()));
  EXPECT_FALSE(client->GetUserProfile(Player(), droppedProfile.User()));
  // Acks are not blocked by the top list in flight, so both of them go out.
  client->CheckServer();
  client->CheckServer();
  // Waits until the server has seen both acks and an answer is in. The top list is still held, so
  // that answer can only be an ack's.
  ASSERT_TRUE(StepUntil(rt, [&] {
    int acks = 0;
    for (const auto& r : server.Requests()) acks += r.body.find("\"ack\"") != std::string::npos;
    return acks == 2 && client->responseIsReady;
  }));
  for (int i = 0; i < 3; ++i) rt.StepFixed();
  EXPECT_TRUE(client->sendingRequest) << "the top list is still in flight";
  // The finished acks must not clear sendingRequest, or this call would be accepted beside the
  // pending top list.
  EXPECT_FALSE(client->GetUserProfile(Player(), droppedProfile.User()));
  EXPECT_EQ(first.count, 0);

  gate->Open();
  ASSERT_TRUE(StepUntil(rt, [&] { return first.count > 0; }));
  ASSERT_TRUE(client->GetUserProfile(Player(), profile.User()));
  ASSERT_TRUE(StepUntil(rt, [&] { return profile.count > 0; }));
  ASSERT_TRUE(client->GetTop10(Player(), second.Top()));
  ASSERT_TRUE(StepUntil(rt, [&] { return second.count > 0; }));
  for (int i = 0; i < 5; ++i) rt.StepFixed();

  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(first.names.size(), 2u) << "rows are not duplicated by later answers";
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(profile.count, 1);
  EXPECT_EQ(profile.names, (std::vector<std::string>{"Me"}));
  EXPECT_EQ(dropped.count, 0);
  EXPECT_EQ(droppedProfile.count, 0);
  int topRequests = 0;
  for (const auto& r : server.Requests()) topRequests += r.body.find("\"getTop10\"") != std::string::npos;
  // Only the first and second calls reached the server; the dropped one was never sent.
  EXPECT_EQ(topRequests, 2);
}

TEST_F(RankingClientTest, ACallbackMayStartTheNextCall) {
  ServeNormally();
  RankingApiClient* client = Client();
  Calls profile;
  bool started = false;
  ASSERT_TRUE(client->GetTop10(Player(), [&](const Top10Data*) {
    // Accepted only if the client has already marked the first request as finished when it runs
    // the callback; otherwise the call would be refused as one too many.
    started = client->GetUserProfile(Player(), profile.User());
  }));
  ASSERT_TRUE(StepUntil(rt, [&] { return profile.count > 0; }));
  EXPECT_TRUE(started);
  EXPECT_EQ(profile.withData, 1);
}

TEST_F(RankingClientTest, ADestroyedClientCancelsItsCallInFlight) {
  ServeNormally(/*holdTop=*/true);
  RankingApiClient* client = Client();
  Calls calls;
  ASSERT_TRUE(client->GetTop10(Player(), calls.Top()));
  // The server must have received the request first, so that the destruction hits a call that is
  // really in flight.
  ASSERT_TRUE(StepUntil(rt, [&] { return !server.Requests().empty(); }));
  rt.Destroy(client->gameObject());
  rt.StepFixed();
  EXPECT_FALSE(engine::HttpClient::Shared().Busy());
  // Opened only after the cancellation, so the server now gives its late answer; the polls and
  // frames that follow would deliver it if the callback were still registered.
  gate->Open();
  for (int i = 0; i < 20; ++i) {
    engine::HttpClient::Shared().Poll(5);
    rt.StepFixed();
  }
  EXPECT_EQ(calls.count, 0);
}

}  // namespace
