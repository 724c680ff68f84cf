#pragma once
// A stand-in score service for the ranking tests: a real cpp-httplib server on 127.0.0.1,
// plain or HTTPS with a certificate made for the test, that keeps every request it receives
// and answers through a handler the test sets. Also the frame loop the tests drive.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"

namespace rankingtest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// A self-signed certificate for the address 127.0.0.1, with its key, as PEM files.
class TestCertificate {
 public:
  TestCertificate();
  std::string CertPath() const { return (_folder.Path() / "cert.pem").string(); }
  std::string KeyPath() const { return (_folder.Path() / "key.pem").string(); }

 private:
  TempFolder _folder;
};

struct ReceivedRequest {
  std::string method, path, body, contentType, accept;
};

// Holds handlers back until the test opens it; the bound keeps a forgotten gate from hanging.
class Gate {
 public:
  void Open();
  void Wait();

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = false;
};

class ScoreServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit ScoreServer(const TestCertificate* tls = nullptr);
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Answers POSTs to /games_score_api/; other routes may be added before Start().
  void SetHandler(Handler handler);
  httplib::Server& Routes() { return *_server; }
  void Start();
  std::string Url(const std::string& path = "/games_score_api/") const;
  int Port() const { return _port; }
  std::vector<ReceivedRequest> Requests();

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::atomic<bool> _listenEnded = false;
  bool _tls = false;
  int _port = -1;
  std::mutex _mutex;
  Handler _handler;
  std::vector<ReceivedRequest> _requests;
};

// A port on 127.0.0.1 with nothing listening on it.
int ClosedPort();

// Steps fixed frames until done() holds, letting the network move between frames (the wait
// inside Poll ends as soon as there is activity). False if done() never held.
bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames = 2000);

}  // namespace rankingtest
