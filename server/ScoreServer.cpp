#include "server/ScoreServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>

namespace scores {

namespace {
constexpr const char* kPathPattern = R"((/.*)?/games_score_api/)";
}  // namespace

bool ParseListen(const std::string& text, std::string& host, int& port, std::string* error) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
    return *error = "listen address '" + text + "' is not ADDR:PORT", false;
  host = text.substr(0, colon);
  if (host.front() == '[') {
    if (host.back() != ']' || host.size() < 3) return *error = "listen address '" + text + "' is not [ADDR]:PORT", false;
    host = host.substr(1, host.size() - 2);
  }
  const std::string digits = text.substr(colon + 1);
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos || std::stoi(digits) > 65535)
    return *error = "listen port '" + digits + "' is not a number from 0 to 65535", false;
  port = std::stoi(digits);
  return true;
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

ScoreServer::ScoreServer(ScoreStore& store, ServerOptions options)
    : _service(store),
      _options(std::move(options)),
      _limiter(_options.rate, _options.clock ? _options.clock : RateLimiter::Clock(&RateLimiter::SteadySeconds)) {}

ScoreServer::~ScoreServer() { Stop(); }

bool ScoreServer::Start(std::string* error) {
  if (_server) return *error = "the server is already running", false;
  if (!ParseListen(_options.listen, _host, _port, error)) return false;
  const bool tls = !_options.certFile.empty() || !_options.keyFile.empty();
  if (tls && (_options.certFile.empty() || _options.keyFile.empty()))
    return *error = "HTTPS needs both --cert and --key", false;
  if (!tls && !IsLoopbackHost(_host))
    return *error = "plain HTTP is only served on loopback addresses; give --cert and --key to listen on " + _host,
           false;

  std::unique_ptr<httplib::Server> server;
  if (tls) {
    auto secure = std::make_unique<httplib::SSLServer>(_options.certFile.c_str(), _options.keyFile.c_str());
    if (!secure->is_valid())
      return *error = "cannot load the certificate " + _options.certFile + " with the key " + _options.keyFile, false;
    server = std::move(secure);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  server->set_payload_max_length(_options.maxBody);
  // An idle kept-alive connection holds a worker, and Stop waits for every worker.
  server->set_keep_alive_timeout(1);
  // A reply goes out in two writes (head, then body): on a kept-alive connection Nagle would
  // hold the body back until the client's delayed ACK, some 40 ms per request.
  server->set_tcp_nodelay(true);
  // httplib listens with a backlog of 5: a burst of players connecting at once overflows it
  // and each dropped connection waits a second for its retry. The socket is kept here so that
  // the backlog can be raised once it listens.
  int listenSocket = -1;
  server->set_socket_options([&listenSocket](socket_t sock) {
    httplib::default_socket_options(sock);
    listenSocket = sock;
  });
  server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (_limiter.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 429;
    res.set_content(ScoreService::ErrorBody("too many requests from " + req.remote_addr), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });
  server->Post(kPathPattern, [this](const httplib::Request& req, httplib::Response& res) {
    ServiceReply reply = _service.Handle(req.body);
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  });
  // httplib's own refusals (413 for a long body, 404 for another path) get a JSON body too.
  server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(ScoreService::ErrorBody("HTTP " + std::to_string(res.status)), "application/json");
  });

  if (_port == 0) {
    _port = server->bind_to_any_port(_host);
    if (_port < 0) return *error = "cannot listen on " + _host, false;
  } else if (!server->bind_to_port(_host, _port)) {
    return *error = "cannot listen on " + _options.listen + " (in use, or not an address of this machine)", false;
  }
  server->set_socket_options(httplib::default_socket_options);
  if (::listen(listenSocket, SOMAXCONN) != 0) return *error = "cannot listen on " + _options.listen, false;
  _server = std::move(server);
  _listenEnded = false;
  _thread = std::thread([this] {
    _server->listen_after_bind();
    _listenEnded = true;
  });
  // stop() only reaches a server that is already listening.
  while (!_server->is_running() && !_listenEnded) std::this_thread::yield();
  return true;
}

void ScoreServer::Stop() {
  if (!_server) return;
  _server->stop();
  if (_thread.joinable()) _thread.join();
  _server.reset();
}

std::string ScoreServer::Url() const {
  const bool tls = !_options.certFile.empty();
  const std::string host = _host.find(':') != std::string::npos ? "[" + _host + "]" : _host;
  return std::string(tls ? "https" : "http") + "://" + host + ":" + std::to_string(_port) + "/games_score_api/";
}

}  // namespace scores
