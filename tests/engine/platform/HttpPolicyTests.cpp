// The endpoint policy and the delivery rules of HttpClient, on requests that are refused
// before any connection, so no server is involved.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Http.h"

namespace {

using engine::HttpClient;
using engine::HttpFailure;
using engine::HttpRequest;
using engine::HttpResponse;

TEST(HttpEndpointPolicy, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://scores.example.com/games_score_api/", true},
      {"HTTPS://Scores.Example.com:8443/games_score_api/?a=1", true},
      {"http://127.0.0.1:8080/games_score_api/", true},
      {"http://127.200.3.4/", true},
      {"http://localhost/", true},
      {"http://LocalHost:1234/x", true},
      {"http://[::1]:8080/", true},
      {"http://scores.example.com/games_score_api/", false},
      {"http://192.0.2.1/", false},
      {"http://10.0.0.1:80/", false},
      {"http://128.0.0.1/", false},
      {"http://[::2]/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://127.0.0.1@example.com/", false},
      {"ftp://scores.example.com/", false},
      {"file:///etc/passwd", false},
      {"ws://127.0.0.1/", false},
      {"", false},
      {"scores.example.com/games_score_api/", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(engine::IsAllowedEndpoint(c.url, &why), c.allowed);
    // A reason is given exactly when the address is refused, so an allowed one must leave the
    // string empty.
    EXPECT_EQ(why.empty(), c.allowed) << why;
  }
  // The explicit length keeps the NUL inside the string, and such an address must be refused even
  // though the part before it would pass. The reason may be null when the caller does not want it.
  EXPECT_FALSE(engine::IsAllowedEndpoint(std::string("https://a.example/\0http://127.0.0.1/", 35), nullptr));
}

HttpRequest _Request(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

TEST(HttpClientRefusal, RefusedRequestsFailThroughTheirCallbackOnTheNextPoll) {
  struct Case {
    const char* name;
    HttpRequest request;
    const char* errorFragment;
  };
  HttpRequest injected = _Request("https://scores.example.com/");
  // A line break ends a header in HTTP, so this value would add a second header of its own to the
  // request.
  injected.headers = {{"Accept", "application/json\r\nX-Injected: 1"}};
  HttpRequest colonName = _Request("https://scores.example.com/");
  // The first colon separates name from value, so a name containing one would be read differently
  // by the receiver.
  colonName.headers = {{"X-A: b", "c"}};
  HttpRequest zeroTimeout = _Request("https://scores.example.com/");
  zeroTimeout.timeoutSeconds = 0;
  HttpRequest nanTimeout = _Request("https://scores.example.com/");
  // Comparisons with NaN are false, so a test for values of zero or less would let it through. It
  // needs a check of its own.
  nanTimeout.timeoutSeconds = std::nan("");
  const Case cases[] = {
      {"plain http to a remote host", _Request("http://192.0.2.1:9/games_score_api/"), "loopback"},
      {"other scheme", _Request("ftp://scores.example.com/"), "HTTPS"},
      {"malformed url", _Request("::not a url::"), "malformed"},
      {"header with a line break", injected, "header"},
      {"header name with a colon", colonName, "header"},
      {"zero timeout", zeroTimeout, "timeout"},
      {"NaN timeout", nanTimeout, "timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient client;
    int calls = 0;
    HttpResponse seen;
    const std::uint64_t id = client.Post(c.request, [&](const HttpResponse& r) {
      ++calls;
      seen = r;
    });
    // The id is nonzero even for a request that will be refused, so callers handle it like any
    // other and learn of the refusal in the callback.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(calls, 0) << "never from inside Post";
    // A refused request counts as pending until its callback has run.
    EXPECT_TRUE(client.Busy());
    client.Poll();
    ASSERT_EQ(calls, 1) << "a refused request connects to nothing, so one Poll settles it";
    EXPECT_FALSE(seen.ok);
    EXPECT_EQ(seen.failure, HttpFailure::Refused);
    EXPECT_EQ(seen.status, 0);
    EXPECT_NE(seen.error.find(c.errorFragment), std::string::npos) << seen.error;
    // A second Poll shows that the delivered request is gone and its callback does not run again.
    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(client.Busy());
  }
}

// Each request's callback runs once; a callback may cancel a request of the same batch (it
// then never runs) and post new ones (they come on a later Poll).
TEST(HttpClientRefusal, CallbacksMayPostAndCancelDuringPoll) {
  HttpClient client;
  const HttpRequest refused = _Request("http://192.0.2.1/");
  std::vector<std::string> order;
  // Captured by reference, because the first callback is written before the second request has an
  // id. The value is filled in by the time Poll runs.
  std::uint64_t second = 0;
  std::uint64_t fourth = 0;
  client.Post(refused, [&](const HttpResponse&) {
    order.push_back("first");
    client.Cancel(second);
    fourth = client.Post(refused, [&](const HttpResponse&) { order.push_back("fourth"); });
  });
  second = client.Post(refused, [&](const HttpResponse&) { order.push_back("second"); });
  client.Post(refused, [&](const HttpResponse&) { order.push_back("third"); });

  // The second was due in this same Poll, but the first callback cancels it in time. The third is
  // unaffected, and the fourth has to wait, so a callback that posts again cannot keep one Poll
  // running forever.
  client.Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
  // The new request must not get the id of the cancelled one, or a late Cancel with the old id
  // would hit it.
  EXPECT_NE(fourth, second);
  EXPECT_TRUE(client.Busy());
  client.Poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "fourth"}));
  EXPECT_FALSE(client.Busy());
  client.Poll();
  EXPECT_EQ(order.size(), 3u);
}

TEST(HttpClientRefusal, CancelBeforePollAndUnknownIdsAreSafe) {
  HttpClient client;
  int calls = 0;
  const std::uint64_t id = client.Post(_Request("http://192.0.2.1/"), [&](const HttpResponse&) { ++calls; });
  // Cancelling drops the request without calling back and clears Busy at once. Repeating it, or
  // passing an id that was never given out, does nothing.
  client.Cancel(id);
  client.Cancel(id);
  client.Cancel(987654);
  EXPECT_FALSE(client.Busy());
  client.Poll();
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientRefusal, PollInsideACallbackDeliversNothingTwice) {
  HttpClient client;
  std::vector<int> order;
  client.Post(_Request("http://192.0.2.1/"), [&](const HttpResponse&) {
    order.push_back(1);
    // The inner Poll must deliver neither this request again nor the next one. The final order
    // would be 1, 2 even if it did deliver the second, so the Busy check is what tells the cases
    // apart.
    client.Poll();
    EXPECT_TRUE(client.Busy()) << "the second request is still to be delivered";
  });
  client.Post(_Request("http://192.0.2.1/"), [&](const HttpResponse&) { order.push_back(2); });
  client.Poll();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(HttpClientRefusal, AThrowingCallbackLeavesTheOthersForTheNextPoll) {
  HttpClient client;
  int later = 0;
  // The exception leaves through Poll to its caller. The request that threw counts as delivered
  // and is not tried again, while those behind it stay queued, so the next Poll runs the second
  // callback and does not throw.
  client.Post(_Request("http://192.0.2.1/"), [](const HttpResponse&) { throw std::runtime_error("bad handler"); });
  client.Post(_Request("http://192.0.2.1/"), [&](const HttpResponse&) { ++later; });
  EXPECT_THROW(client.Poll(), std::runtime_error);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(client.Busy());
  client.Poll();
  EXPECT_EQ(later, 1);
  EXPECT_FALSE(client.Busy());
}

}  // namespace
