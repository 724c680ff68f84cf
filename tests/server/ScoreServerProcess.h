#pragma once
// The score-server executable as a child process, for the durability test and the load bench:
// started on 127.0.0.1 at a port it picks, over a given database, and stopped or killed with
// SIGKILL and started again on the same database. Plus one call of the service, with the
// game's own wire format, over an HTTP client whose every wait is bounded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/ranking/RankingWire.h"

extern char** environ;

namespace scoretest {

// A client for one connection at a time to the server at `port`. Every wait has a bound, so a
// server that dies or stalls turns into a failed call, never a hung thread. With keep-alive off
// each call opens its own connection.
inline std::unique_ptr<httplib::Client> NewClient(int port, bool keepAlive = false) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_connection_timeout(5);
  client->set_read_timeout(10);
  client->set_write_timeout(10);
  client->set_keep_alive(keepAlive);
  client->set_tcp_nodelay(true);
  return client;
}

// The body of "getTop10" or "getUserProfile" for this user and score, as the game writes it.
inline std::string UserBody(const std::string& function, const std::string& userId, const std::string& userName,
                            std::int64_t score) {
  game::UserTop10Data user;
  user.userId = userId;
  user.userName = userName;
  user.userScore = std::to_string(score);
  std::string error;
  return game::ranking::RequestBody(function, game::ranking::UserRequestData(user, &error).value());
}

struct Reply {
  int status = -1;  // -1: no answer (refused, reset, timed out)
  std::string body;
};

inline Reply Post(httplib::Client& client, const std::string& body) {
  auto res = client.Post("/games_score_api/", body, "application/json");
  if (!res) return {};
  return {res->status, res->body};
}

class ScoreServerProcess {
 public:
  // `executable` is build/score-server; its error output goes to `logFile`.
  ScoreServerProcess(std::string executable, std::string logFile)
      : _executable(std::move(executable)), _log(std::move(logFile)) {}
  ~ScoreServerProcess() { Kill(); }
  ScoreServerProcess(const ScoreServerProcess&) = delete;
  ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

  // Runs `score-server --listen 127.0.0.1:0 --db DATABASE --rate 0`, reads the line it prints
  // once it listens and then asks it for an "ack", a bounded number of times. False, with
  // *error quoting what the server wrote, when it does not come up.
  bool Start(const std::string& database, std::string* error) {
    if (_pid > 0) return *error = "the server is already running", false;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return *error = "pipe failed", false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> args = {_executable, "--listen", "127.0.0.1:0", "--db", database, "--rate", "0"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&_pid, _executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      _pid = -1;
      return *error = "cannot run " + _executable + ": " + std::strerror(rc), false;
    }
    _out = out[0];
    const std::string line = _ReadLine();
    const std::string marker = "serving http://127.0.0.1:";
    const auto at = line.find(marker);
    if (at != std::string::npos) _port = std::atoi(line.c_str() + at + marker.size());
    if (_port <= 0) {
      Kill();
      return *error = "score-server did not come up: '" + line + "' " + _ReadLog(), false;
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
      auto client = NewClient(_port);
      if (Post(*client, game::ranking::RequestBody("ack", nlohmann::ordered_json::object())).status == 200)
        return true;
    }
    Kill();
    return *error = "score-server does not answer on port " + std::to_string(_port) + " " + _ReadLog(), false;
  }

  // SIGKILL: no chance to flush or close anything. Waits for the process to be gone.
  void Kill() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    _Reap();
  }
  // SIGTERM, and true when the server then exits cleanly.
  bool Stop() {
    if (_pid <= 0) return false;
    ::kill(_pid, SIGTERM);
    return _Reap() == 0;
  }

  int Port() const { return _port; }
  bool Running() const { return _pid > 0; }

 private:
  // One line of the server's output. The poll's bound only keeps a wedged server from hanging
  // the caller; the line comes as soon as the server listens.
  std::string _ReadLine() {
    std::string line;
    char c = 0;
    pollfd p{_out, POLLIN, 0};
    while (::poll(&p, 1, 60000) == 1 && ::read(_out, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  std::string _ReadLog() const {
    std::ifstream in(_log);
    std::stringstream text;
    text << in.rdbuf();
    return "(" + _log + ": " + text.str() + ")";
  }
  int _Reap() {
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(_out);
    _out = -1;
    _pid = -1;
    _port = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string _executable, _log;
  pid_t _pid = -1;
  int _out = -1;
  int _port = -1;
};

}  // namespace scoretest
