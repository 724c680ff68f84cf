// HttpClient against real servers on 127.0.0.1, plain and TLS.
#include <gtest/gtest.h>

#include "HttpTestSupport.h"

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace {

using engine::HttpClient;
using engine::HttpFailure;
using engine::HttpRequest;
using engine::HttpResponse;
using platformtest::Gate;
using platformtest::PollUntil;
using platformtest::TestCertificate;
using platformtest::TestServer;

// Starts with zero calls and a default response, so a request whose callback never ran can be told
// from one that failed. Counting the calls, not just flagging them, also exposes a callback that
// runs twice.
struct Outcome {
  int calls = 0;
  HttpResponse response;
};

// Five seconds is well below the roughly ten that PollUntil waits, so a stuck request normally
// ends as a reported timeout and not as a poll that gave up.
HttpRequest _Request(std::string url, std::string body = "payload") {
  HttpRequest request;
  request.url = std::move(url);
  request.body = std::move(body);
  request.timeoutSeconds = 5;
  return request;
}

bool _Contains(const std::string& text, const std::string& fragment) { return text.find(fragment) != std::string::npos; }

// Answers with the method and the body it received.
void _AddEcho(httplib::Server& server) {
  // One handler serves both methods, so the answer shows what a redirect did to the request:
  // "POST:payload" means method and body survived, "GET:" means both were dropped.
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + ":" + req.body, "text/plain");
  };
  server.Post("/echo", echo);
  server.Get("/echo", echo);
}

class HttpServerTest : public ::testing::Test {
 protected:
  // Handlers held at the gate must return before the server can stop.
  ~HttpServerTest() override { gate->Open(); }

  // Sends one request and polls until its callback has run. The checks here are non-fatal because
  // the function has to return a value; if no answer comes, calls stays 0, which is why tests
  // assert on it before they look at the response.
  Outcome Run(const HttpRequest& request) {
    Outcome outcome;
    client.Post(request, [&outcome](const HttpResponse& r) {
      ++outcome.calls;
      outcome.response = r;
    });
    EXPECT_TRUE(PollUntil(client, [&] { return outcome.calls > 0; }));
    // The client must be idle once the callback has run, so this helper suits a test with no other
    // request pending.
    EXPECT_FALSE(client.Busy());
    return outcome;
  }

  // A POST route that waits at the gate, counting the requests that reached it.
  void AddHeldRoute(const std::string& path) {
    // The handler copies both shared pointers, so it owns the gate and the counter it uses on a
    // server thread and does not reach into the fixture for them.
    server.Routes().Post(path, [gate = gate, arrived = arrived](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can see that the request has arrived while it is still
      // being held.
      ++*arrived;
      gate->Wait();
      res.set_content("late", "text/plain");
    });
  }

  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  // Atomic because server threads increment it while the test thread reads it in its polling
  // condition.
  std::shared_ptr<std::atomic<int>> arrived = std::make_shared<std::atomic<int>>(0);
  TestServer server;
  // Declared after the server, so it is destroyed first and its connections are given up before
  // the server is torn down.
  HttpClient client;
};

TEST_F(HttpServerTest, StatusesFrom400FailButKeepStatusAndBody) {
  // The digits in the path become the status, so one route serves every code: "/status/404"
  // answers 404 with the body "reason 404".
  server.Routes().Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("reason " + std::string(req.matches[1]), "text/plain");
  });
  server.Start();
  for (int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    const Outcome outcome = Run(_Request(server.Url("/status/" + std::to_string(status))));
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.response.ok);
    EXPECT_EQ(outcome.response.failure, HttpFailure::Status);
    EXPECT_EQ(outcome.response.status, status);
    EXPECT_EQ(outcome.response.body, "reason " + std::to_string(status));
    EXPECT_EQ(outcome.response.error, "HTTP " + std::to_string(status));
  }
  // A success code other than 200 shows that the client does not insist on exactly 200.
  const Outcome created = Run(_Request(server.Url("/status/201")));
  EXPECT_TRUE(created.response.ok);
  EXPECT_EQ(created.response.status, 201);
}

TEST_F(HttpServerTest, ASlowServerTimesOut) {
  AddHeldRoute("/slow");
  server.Start();
  HttpRequest request = _Request(server.Url("/slow"));
  // The gate stays closed for the whole test, so no answer can arrive before these 0.3 seconds run
  // out; the fixture's destructor releases the handler afterwards.
  request.timeoutSeconds = 0.3;
  const Outcome outcome = Run(request);
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.response.ok);
  EXPECT_EQ(outcome.response.failure, HttpFailure::Timeout);
  EXPECT_EQ(outcome.response.status, 0);
  EXPECT_TRUE(_Contains(outcome.response.error, "timed out")) << outcome.response.error;
  // The request did reach the handler, so the time ran out while waiting for the answer and not
  // while connecting.
  EXPECT_EQ(*arrived, 1);
}

TEST_F(HttpServerTest, ARefusedConnectionIsANetworkError) {
  // Nothing listens on this port, so no HTTP answer exists: the status must stay 0 and the failure
  // is Network, not Status.
  const Outcome outcome = Run(_Request("http://127.0.0.1:" + std::to_string(platformtest::ClosedPort()) + "/"));
  ASSERT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.response.ok);
  EXPECT_EQ(outcome.response.failure, HttpFailure::Network);
  EXPECT_EQ(outcome.response.status, 0);
  EXPECT_FALSE(outcome.response.error.empty());
}

TEST_F(HttpServerTest, BodiesOverTheLimitAbortWithAndWithoutALength) {
  const std::string big(2000, 'x');
  server.Routes().Post("/sized", [&big](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
  server.Routes().Post("/chunked", [&big](const httplib::Request&, httplib::Response& res) {
    // Sends the 2000 bytes as eight pieces of 250 with no length announced. The client can't
    // refuse from a header here and has to count: 1750 bytes after seven pieces are still within
    // 1999, and the eighth goes over.
    res.set_chunked_content_provider("text/plain", [&big](std::size_t, httplib::DataSink& sink) {
      for (std::size_t at = 0; at < big.size(); at += 250) sink.write(big.data() + at, 250);
      sink.done();
      return true;
    });
  });
  server.Start();
  for (const char* path : {"/sized", "/chunked"}) {
    SCOPED_TRACE(path);
    HttpRequest request = _Request(server.Url(path));
    // One byte less than the body, the smallest excess there can be.
    request.maxResponseBytes = 1999;
    const Outcome over = Run(request);
    EXPECT_FALSE(over.response.ok);
    EXPECT_EQ(over.response.failure, HttpFailure::TooLarge);
    EXPECT_TRUE(_Contains(over.response.error, "1999")) << over.response.error;
    // What had arrived before the abort is not handed over as if it were a usable body.
    EXPECT_TRUE(over.response.body.empty());

    // A body of exactly the limit is accepted, so the bound is inclusive.
    request.maxResponseBytes = 2000;
    const Outcome exact = Run(request);
    EXPECT_TRUE(exact.response.ok) << exact.response.error;
    EXPECT_EQ(exact.response.body, big);
  }
}

TEST_F(HttpServerTest, RedirectsOnLoopbackAreFollowedWithinThePolicy) {
  _AddEcho(server.Routes());
  // Targets are built when asked, since the port is known only once the server listens.
  auto redirect = [this](const char* from, std::function<std::string()> to, int status) {
    // Both captures are copies, because the handler runs long after this helper has returned.
    server.Routes().Post(from, [to, status](const httplib::Request&, httplib::Response& res) { res.set_redirect(to(), status); });
  };
  // Returns a function that builds the address later; the inner lambda copies the path pointer,
  // which is sound because the callers pass string literals.
  auto local = [this](const char* path) { return [this, path] { return server.Url(path); }; };
  redirect("/keep", local("/echo"), 307);
  redirect("/permanent", local("/echo"), 308);
  redirect("/found", local("/echo"), 302);
  // This target is a bare path, so the client must resolve it against the address it asked; the
  // local() targets are complete addresses.
  redirect("/other", [] { return std::string("/echo"); }, 303);
  redirect("/away", [] { return std::string("http://192.0.2.1:9/games_score_api/"); }, 302);
  // Points at itself, so only the client's own cap on redirects ends the chain.
  redirect("/loop", local("/loop"), 307);
  server.Start();

  struct Case {
    const char* path;
    bool ok;
    const char* bodyOrError;
    HttpFailure failure;
  };
  // 307 and 308 must repeat the POST with its body, while 302 and 303 turn into a GET without one.
  // Leaving loopback is a policy refusal, whereas running out of redirects counts as a network
  // failure.
  const Case cases[] = {
      {"/keep", true, "POST:payload", HttpFailure::None},
      {"/permanent", true, "POST:payload", HttpFailure::None},
      {"/found", true, "GET:", HttpFailure::None},
      {"/other", true, "GET:", HttpFailure::None},
      {"/away", false, "loopback", HttpFailure::Refused},
      {"/loop", false, "redirects", HttpFailure::Network},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Outcome outcome = Run(_Request(server.Url(c.path)));
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.response.ok, c.ok);
    EXPECT_EQ(outcome.response.failure, c.failure);
    if (c.ok) {
      EXPECT_EQ(outcome.response.body, c.bodyOrError);
      EXPECT_EQ(outcome.response.status, 200);
    } else {
      // For failing cases the text is only a fragment of the message, so the rest of the wording
      // can change freely.
      EXPECT_TRUE(_Contains(outcome.response.error, c.bodyOrError)) << outcome.response.error;
    }
  }
}

TEST_F(HttpServerTest, SeveralRequestsInFlightEachGetTheirOwnAnswerOnce) {
  constexpr int kCount = 6;
  // The answer repeats the request's own body, so a response delivered to the wrong callback shows
  // up as a mismatch.
  server.Routes().Post("/held-echo", [gate = gate, arrived = arrived](const httplib::Request& req, httplib::Response& res) {
    ++*arrived;
    gate->Wait();
    res.set_content("answer to " + req.body, "text/plain");
  });
  server.Start();

  std::map<std::uint64_t, std::string> expected;
  std::map<std::uint64_t, std::vector<std::string>> received;
  for (int i = 0; i < kCount; ++i) {
    const std::string body = "request " + std::to_string(i);
    // The callback needs the id, but Post returns it only after the callback has been built. The
    // shared cell bridges that gap: it is filled right after Post returns and read when the answer
    // comes in.
    auto id = std::make_shared<std::uint64_t>(0);
    *id = client.Post(_Request(server.Url("/held-echo"), body),
                      [&received, id](const HttpResponse& r) { received[*id].push_back(r.body); });
    expected[*id] = "answer to " + body;
  }
  // All of them are at the server at once before any is answered.
  ASSERT_TRUE(PollUntil(client, [&] { return *arrived >= kCount; }));
  // The gate is still closed, so no callback can have a reason to run yet.
  EXPECT_TRUE(received.empty());
  gate->Open();
  ASSERT_TRUE(PollUntil(client, [&] { return !client.Busy(); }));
  // Polls on after the client is idle, so that a second delivery of some answer would still be
  // recorded.
  for (int i = 0; i < 10; ++i) client.Poll();
  // Six entries also prove that the ids differ, since two requests sharing an id would fall into
  // one entry.
  ASSERT_EQ(received.size(), std::size_t(kCount));
  for (const auto& [index, bodies] : received) {
    SCOPED_TRACE(index);
    // Comparing with a one-element list checks the text and the count together: a repeated answer
    // would make the list longer.
    EXPECT_EQ(bodies, std::vector<std::string>{expected.at(index)});
  }
}


TEST_F(HttpServerTest, ACancelledRequestNeverCallsBack) {
  AddHeldRoute("/slow");
  _AddEcho(server.Routes());
  server.Start();
  int cancelledCalls = 0;
  Outcome other;
  const std::uint64_t inFlight = client.Post(_Request(server.Url("/slow")), [&](const HttpResponse&) { ++cancelledCalls; });
  const std::uint64_t notStarted = client.Post(_Request(server.Url("/echo")), [&](const HttpResponse&) { ++cancelledCalls; });
  // Cancelled before the test has polled even once, unlike the other request, which is cancelled
  // while the server is holding it.
  client.Cancel(notStarted);
  client.Post(_Request(server.Url("/echo")), [&](const HttpResponse& r) {
    ++other.calls;
    other.response = r;
  });
  // Waits until the slow request is held by its handler; cancelling sooner would not test a
  // request in flight.
  ASSERT_TRUE(PollUntil(client, [&] { return *arrived == 1; }));
  client.Cancel(inFlight);
  // The gate is still closed, so the client can become idle only if the cancelled request no
  // longer counts and the third one finishes on its own.
  ASSERT_TRUE(PollUntil(client, [&] { return !client.Busy(); }));
  gate->Open();
  // The handler may now send its late answer; these polls give the client a chance to mishandle
  // it.
  for (int i = 0; i < 10; ++i) client.Poll(5);
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_EQ(other.calls, 1);
  EXPECT_EQ(other.response.body, "POST:payload");
}

TEST_F(HttpServerTest, ACallbackMayStartTheNextRequestAndCancelAnother) {
  AddHeldRoute("/slow");
  _AddEcho(server.Routes());
  server.Start();
  int slowCalls = 0;
  Outcome first, second;
  const std::uint64_t slow = client.Post(_Request(server.Url("/slow")), [&](const HttpResponse&) { ++slowCalls; });
  // The callback changes the client's set of requests while the client is delivering an answer, so
  // this call must cope with both a removal and an addition.
  client.Post(_Request(server.Url("/echo"), "one"), [&](const HttpResponse& r) {
    ++first.calls;
    first.response = r;
    client.Cancel(slow);
    // The inner callback outlives the outer one, which works because its references go to the
    // test's own variables and the fixture, not to locals of the outer callback.
    client.Post(_Request(server.Url("/echo"), "two"), [&](const HttpResponse& r2) {
      ++second.calls;
      second.response = r2;
    });
  });
  // The slow request stays held until after this line, so idleness proves that the cancel took
  // effect and that the nested request ran to its end.
  ASSERT_TRUE(PollUntil(client, [&] { return !client.Busy(); }));
  gate->Open();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.response.body, "POST:one");
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.response.body, "POST:two");
  EXPECT_EQ(slowCalls, 0);
}

class HttpsTest : public ::testing::Test {
 protected:
  HttpsTest() {
    // The counter is shared with the handler, so a test can tell whether a request got as far as
    // the route, whatever the client reports.
    secure.Routes().Post("/secure", [hits = secureHits](const httplib::Request&, httplib::Response& res) {
      ++*hits;
      res.set_content("secure answer", "text/plain");
    });
    plain.Routes().Post("/target", [hits = plainHits](const httplib::Request&, httplib::Response& res) {
      ++*hits;
      res.set_content("plain answer", "text/plain");
    });
    // Redirect targets are built when asked: the ports are known only once the servers listen.
    secure.Routes().Post("/to-secure", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(secure.Url("/secure"), 307);
    });
    secure.Routes().Post("/to-plain", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(plain.Url("/target"), 307);
    });
    secure.Start();
    plain.Start();
  }

  // Takes the client as a parameter because each test decides for itself which certificates its
  // client accepts.
  Outcome Run(HttpClient& client, const HttpRequest& request) {
    Outcome outcome;
    client.Post(request, [&outcome](const HttpResponse& r) {
      ++outcome.calls;
      outcome.response = r;
    });
    EXPECT_TRUE(PollUntil(client, [&] { return outcome.calls > 0; }));
    return outcome;
  }

  std::shared_ptr<std::atomic<int>> secureHits = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> plainHits = std::make_shared<std::atomic<int>>(0);
  TestCertificate certificate;
  // Keeps the certificate's address, so the certificate must be declared before this server and
  // destroyed after it.
  TestServer secure{&certificate};
  TestServer plain;
};

TEST_F(HttpsTest, TheTestCertificateIsTrustedOnlyThroughTheOverride) {
  HttpClient trusting;
  trusting.SetCaFileForTests(certificate.CertPath().string());
  const Outcome trusted = Run(trusting, _Request(secure.Url("/secure")));
  EXPECT_TRUE(trusted.response.ok) << trusted.response.error;
  EXPECT_EQ(trusted.response.body, "secure answer");
  EXPECT_EQ(*secureHits, 1);

  // A fresh client without the override, so nothing set on the first one can carry over.
  HttpClient system;
  const Outcome untrusted = Run(system, _Request(secure.Url("/secure")));
  EXPECT_FALSE(untrusted.response.ok);
  EXPECT_EQ(untrusted.response.failure, HttpFailure::Network);
  EXPECT_TRUE(_Contains(untrusted.response.error, "certificate")) << untrusted.response.error;
  EXPECT_EQ(*secureHits, 1) << "no request goes over an unverified connection";
}

TEST_F(HttpsTest, TheHostNameMustMatchTheCertificate) {
  HttpClient client;
  client.SetCaFileForTests(certificate.CertPath().string());
  // The certificate file is accepted as in the test above, so what is left to fail is the
  // comparison of the name in the address with the certificate.
  const Outcome outcome = Run(client, _Request("https://localhost:" + std::to_string(secure.Port()) + "/secure"));
  EXPECT_FALSE(outcome.response.ok);
  EXPECT_EQ(outcome.response.failure, HttpFailure::Network);
  EXPECT_TRUE(_Contains(outcome.response.error, "localhost")) << outcome.response.error;
  EXPECT_EQ(*secureHits, 0);
}

TEST_F(HttpsTest, RedirectsStayOnHttps) {
  HttpClient client;
  client.SetCaFileForTests(certificate.CertPath().string());

  const Outcome followed = Run(client, _Request(secure.Url("/to-secure")));
  EXPECT_TRUE(followed.response.ok) << followed.response.error;
  EXPECT_EQ(followed.response.body, "secure answer");

  const Outcome downgraded = Run(client, _Request(secure.Url("/to-plain")));
  EXPECT_FALSE(downgraded.response.ok);
  EXPECT_EQ(downgraded.response.failure, HttpFailure::Refused);
  EXPECT_TRUE(_Contains(downgraded.response.error, "plain HTTP")) << downgraded.response.error;
  // A count of zero shows that the redirect was refused before the plain server received the
  // request, not after its answer.
  EXPECT_EQ(*plainHits, 0);
}

}  // namespace
#else
// Without the server library the build still has one test here, so the gap appears as a skip in
// the results.
TEST(HttpServer, NeedsTheServerLibrary) {
  GTEST_SKIP() << "the tests against a real server need cpp-httplib linked into this test executable";
}
#endif
