/*
 * Logs each POST to the score route and answers it through a swappable handler; httplib runs the
 * route on its own threads, so one mutex guards the log and handler shared with the test thread.
 */
#include "ScoreServer.h"

#include "engine/platform/Http.h"

namespace rankingtest {

ScoreServer::ScoreServer(const TestCertificate* tls) : _server(tls) {
  // One request per connection: stopping then never waits out an idle keep-alive.
  Routes().set_keep_alive_max_count(1);
  Routes().Post("/games_score_api/", [this](const httplib::Request& req, httplib::Response& res) {
    Handler handler;
    {
      std::lock_guard lock(_mutex);
      _requests.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"),
                           req.get_header_value("Accept")});
      // Copied out so that it runs unlocked: a handler may itself call Requests() or SetHandler()
      // without deadlock.
      handler = _handler;
    }
    if (handler) handler(req, res);
  });
}

void ScoreServer::SetHandler(Handler handler) {
  std::lock_guard lock(_mutex);
  _handler = std::move(handler);
}

std::vector<ReceivedRequest> ScoreServer::Requests() {
  std::lock_guard lock(_mutex);
  return _requests;
}

bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::HttpClient::Shared().Poll(5);
    rt.StepFixed();
  }
  // The last frame stepped may have met the condition, so it is asked once more.
  return done();
}

}  // namespace rankingtest
