#pragma once
// HTTP client for the online services (the score service), driven from the main thread.
// Transfers run on libcurl's multi interface and advance only inside Poll(), which the game
// calls once per frame: no threads, no blocking, and every callback runs on the main thread.
// The browser build runs the same interface over the page's fetch (HttpBrowser.cpp, which says
// what the browser decides there instead: certificates, redirects, the page's origin).
//
// Security policy, applied to the first URL and to every redirect:
//   - HTTPS only, with the peer certificate and the host name verified; plain HTTP is allowed
//     only to loopback hosts (127.0.0.0/8, ::1, "localhost"), for local test servers, and even
//     then a socket to any other address is refused.
//   - Redirects are followed by the client itself (at most 5), each target checked by
//     IsAllowedEndpoint; once a request has used HTTPS it never continues over plain HTTP.
//     301, 302 and 303 continue as a GET without body; 307 and 308 repeat the POST.
//   - A response body larger than maxResponseBytes aborts the transfer.
//
// Outcome: every accepted or refused Post calls its callback exactly once, from a later
// Poll() (never from Post itself), unless the request is cancelled first. ok is true only for
// a final status below 300; a status of 400 or more, or a redirect that is not followed, fails
// with status and body kept. Callbacks may Post and Cancel freely; a request posted from a
// callback is delivered on a later Poll at the earliest.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

enum class HttpFailure {
  None,
  Refused,   // the policy or a malformed request stopped it before any connection
  Network,   // could not connect, TLS verification failed, the connection broke...
  Timeout,   // timeoutSeconds elapsed (over all redirects together)
  TooLarge,  // the body went over maxResponseBytes
  Status,    // the final status was 300 or more (an error, or a redirect with no location)
};

struct HttpResponse {
  bool ok = false;
  long status = 0;  // the last HTTP status received, 0 when none was
  std::string body;
  std::string error;  // empty when ok; the network error text, or "HTTP 404" and the like
  HttpFailure failure = HttpFailure::None;
};

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value; no CR or LF allowed
  std::string body;
  double timeoutSeconds = 10;
  std::size_t maxResponseBytes = 1 << 20;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient();
  // Pending requests are dropped without calling their callbacks.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a POST of request.body; returns its id (never 0).
  std::uint64_t Post(const HttpRequest& request, Callback callback);
  // Advances the transfers and runs the callbacks of the requests that ended. waitMs > 0
  // first waits up to that long for network activity (for tools and tests; the game passes
  // 0). A Poll called from inside a callback does nothing.
  void Poll(int waitMs = 0);
  // The callback of that request will not run; unknown or finished ids are ignored.
  void Cancel(std::uint64_t id);
  // Whether any request still has its callback to run.
  bool Busy() const;

  // Trust the certificates in this PEM file instead of the system's store (verification
  // itself stays on): a privately hosted service's own authority, or a test's. Empty restores
  // the system store. Applies to later Posts.
  void SetCaFile(std::string pemPath);
  void SetCaFileForTests(std::string pemPath) { SetCaFile(std::move(pemPath)); }

  // The process-wide client that the game's services share.
  static HttpClient& Shared();

 private:
  struct Transfer;
  struct Finished {
    std::uint64_t id;
    Callback callback;
    HttpResponse response;
  };

  bool _Start(Transfer& transfer, std::string* error);
  void _OnDone(Transfer& transfer, int curlCode);
  void _Finish(std::uint64_t id, HttpResponse response);
  void _Deliver();

  void* _multi = nullptr;  // CURLM*, kept opaque so that users need not include curl
  std::uint64_t _nextId = 1;
  std::string _caFile;
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> _active;
  std::vector<Finished> _finished;
  std::vector<Finished>* _delivering = nullptr;
  bool _polling = false;
};

// The endpoint policy above, for one URL: true when it may be requested; otherwise false,
// with the reason in *why when given.
bool IsAllowedEndpoint(const std::string& url, std::string* why);

}  // namespace engine
