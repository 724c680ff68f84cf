#pragma once
// Pieces of the HTTP client tests: polling until an outcome, a raw capture of the bytes on the
// wire, and the loopback server pieces shared with the other network tests.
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

#include "loopback/LoopbackServer.h"

namespace platformtest {
using loopback::ClosedPort;
using loopback::Gate;
using loopback::TestCertificate;
using loopback::TestServer;
}  // namespace platformtest
