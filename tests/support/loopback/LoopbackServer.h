#pragma once
// A real HTTP(S) server on 127.0.0.1 for the network tests (the engine's client and the
// ranking service client), with a certificate made for the test, a gate to hold handlers back,
// and a port where nothing listens.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "../TempFolder.h"

namespace loopback {

// A self-signed certificate whose only subject name is the address 127.0.0.1, with its key,
// as PEM files in a temporary folder.
class TestCertificate {
 public:
  TestCertificate();
  const std::filesystem::path& CertPath() const { return _cert; }
  const std::filesystem::path& KeyPath() const { return _key; }

 private:
  test_support::TempFolder _folder{"loopback"};
  std::filesystem::path _cert;
  std::filesystem::path _key;
};

// An HTTP (or, given a certificate, HTTPS) server on 127.0.0.1 at a port the system picks,
// serving from its own thread between Start() and destruction. Add routes before Start().
class TestServer {
 public:
  explicit TestServer(const TestCertificate* tls = nullptr);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  httplib::Server& Routes() { return *_server; }
  void Start();
  int Port() const { return _port; }
  // scheme://127.0.0.1:port + path
  std::string Url(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  std::atomic<bool> _listenEnded = false;
  bool _tls = false;
  int _port = -1;
};

// Holds server handlers back until the test opens it; the bound keeps a forgotten gate from
// hanging the run.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(_mutex);
    _open = true;
    _changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(_mutex);
    _changed.wait_for(lock, std::chrono::seconds(20), [this] { return _open; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = false;
};

// A port on 127.0.0.1 with nothing listening on it.
int ClosedPort();

}  // namespace loopback
