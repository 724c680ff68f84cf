#pragma once
// Pieces shared by the HTTP client tests: polling until an outcome and, when the test
// executable is linked with cpp-httplib, a real server on 127.0.0.1 and a certificate for it.
#include "engine/platform/Http.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platformtest {

// Polls with a short network wait until done() holds; false if it never does (about 10 s).
inline bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done, int maxIterations = 1000) {
  for (int i = 0; i < maxIterations; ++i) {
    if (done()) return true;
    client.Poll(10);
  }
  return done();
}

// A one-shot server on 127.0.0.1 that keeps the exact bytes of the request it receives and
// answers 200 with a fixed body, to see what goes on the wire with no parser in between.
class RawCapture {
 public:
  explicit RawCapture(std::string responseBody);
  ~RawCapture();
  RawCapture(const RawCapture&) = delete;
  RawCapture& operator=(const RawCapture&) = delete;

  int Port() const { return _port; }
  // The request as received; read it after the client got its answer.
  std::string Request();

 private:
  void _Serve();

  std::string _responseBody;
  int _listener = -1;
  int _port = -1;
  std::mutex _mutex;
  std::string _request;
  std::thread _thread;
};

}  // namespace platformtest

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "TempFolder.h"

namespace platformtest {

// A self-signed certificate whose only subject name is the address 127.0.0.1, with its key,
// as PEM files in a temporary folder.
class TestCertificate {
 public:
  TestCertificate();
  const std::filesystem::path& CertPath() const { return _cert; }
  const std::filesystem::path& KeyPath() const { return _key; }

 private:
  TempFolder _folder;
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

}  // namespace platformtest
#endif
