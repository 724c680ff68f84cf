#pragma once
// A stand-in score service for the ranking tests: the loopback server, plain or HTTPS, that
// keeps every request it receives and answers through a handler the test sets. Also the
// frame loop the tests drive.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "loopback/LoopbackServer.h"

namespace rankingtest {

using loopback::ClosedPort;
using loopback::Gate;
using test_support::TempFolder;
using loopback::TestCertificate;

struct ReceivedRequest {
  std::string method, path, body, contentType, accept;
};

class ScoreServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit ScoreServer(const TestCertificate* tls = nullptr);

  // Answers POSTs to /games_score_api/; other routes may be added before Start().
  void SetHandler(Handler handler);
  httplib::Server& Routes() { return _server.Routes(); }
  void Start() { _server.Start(); }
  std::string Url(const std::string& path = "/games_score_api/") const { return _server.Url(path); }
  int Port() const { return _server.Port(); }
  std::vector<ReceivedRequest> Requests();

 private:
  std::mutex _mutex;
  Handler _handler;
  std::vector<ReceivedRequest> _requests;
  loopback::TestServer _server;  // last: stopped before the handler state goes
};

// Steps fixed frames until done() holds, letting the network move between frames (the wait
// inside Poll ends as soon as there is activity). False if done() never held.
bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames = 2000);

}  // namespace rankingtest
