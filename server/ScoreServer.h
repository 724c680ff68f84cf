#pragma once
// The score service over HTTP(S): one POST endpoint, any path ending in "games_score_api/",
// answered by ScoreService. HTTPS with the given certificate and key; plain HTTP only on a
// loopback address (127.0.0.0/8, ::1, localhost), for a local board and for tests. Bodies over
// maxBody get 413, an address over its rate 429, both before the service sees them.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "server/RateLimiter.h"
#include "server/ScoreService.h"

namespace httplib {
class Server;
}

namespace scores {

struct ServerOptions {
  std::string listen = "127.0.0.1:8080";  // ADDR:PORT, [IPv6]:PORT; port 0 picks a free one
  std::string certFile, keyFile;          // both, for HTTPS
  std::size_t maxBody = 256 * 1024;
  double rate = 20;             // requests per second per address; 0 for no limit
  RateLimiter::Clock clock;     // empty for the process's steady clock
};

// "host:port" or "[v6]:port" into its parts; false with *error when it is neither.
bool ParseListen(const std::string& text, std::string& host, int& port, std::string* error);
bool IsLoopbackHost(const std::string& host);

class ScoreServer {
 public:
  ScoreServer(ScoreStore& store, ServerOptions options);
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Checks the options, binds and serves from a thread of its own until Stop. False with
  // *error (a bad address, plain HTTP off loopback, a certificate that does not load, a
  // port in use).
  bool Start(std::string* error);
  void Stop();

  int Port() const { return _port; }
  // scheme://host:port/games_score_api/
  std::string Url() const;

 private:
  ScoreService _service;
  ServerOptions _options;
  RateLimiter _limiter;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::atomic<bool> _listenEnded = false;
  std::string _host;
  int _port = -1;
};

}  // namespace scores
