/*
 * Runs HTTP requests over one libcurl multi handle, following redirects by hand so that each
 * target is checked before it is contacted. Post builds a heap-held Transfer, files it in _active
 * and starts its first hop; Poll lets curl work and hands each ended hop to _OnDone, which either
 * restarts the same Transfer on the next URL or ends it. _Finish then moves the callback and
 * response to _finished, and _Deliver runs the callbacks last, when curl's messages have all been
 * read. An id therefore sits in _active, then _finished, then the batch being delivered, and
 * Cancel and Busy look in all three.
 */
#include "engine/platform/Http.h"

#include "engine/platform/HttpRules.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace engine {

namespace {

constexpr int kMaxRedirects = 5;
constexpr double kMaxTimeoutMs = 24.0 * 3600.0 * 1000.0;
using Clock = std::chrono::steady_clock;

// https is set only together with allowed. _Start restricts whatever is not https to loopback, so
// a refused URL gets the stricter treatment.
struct Endpoint {
  bool allowed = false;
  bool https = false;
  std::string why;
};

// The address curl is about to connect to; the last guard that plain HTTP stays on this machine
// whatever a host name resolves to.
bool _IsLoopbackAddress(const curl_sockaddr& address) {
  if (address.family == AF_INET && address.addrlen >= sizeof(sockaddr_in)) {
    sockaddr_in v4{};
    std::memcpy(&v4, &address.addr, sizeof v4);
    return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
  }
  if (address.family == AF_INET6 && address.addrlen >= sizeof(sockaddr_in6)) {
    sockaddr_in6 v6{};
    std::memcpy(&v6, &address.addr, sizeof v6);
    if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr) && v6.sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

Endpoint _Inspect(const std::string& url) {
  Endpoint result;
  // c_str() ends at the first NUL for curl, so the URL checked would be shorter than the string
  // given.
  if (url.find('\0') != std::string::npos) {
    result.why = "malformed URL: contains a NUL byte";
    return result;
  }
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  if (!parsed) {
    result.why = "out of memory";
    return result;
  }
  if (const CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    result.why = std::string("malformed URL: ") + curl_url_strerror(rc);
    return result;
  }
  // A part the URL lacks comes back as an empty string. curl allocates the text, hence the copy
  // and curl_free.
  auto part = [&](CURLUPart which) {
    char* text = nullptr;
    std::string value;
    if (curl_url_get(parsed.get(), which, &text, 0) == CURLUE_OK && text) value = text;
    curl_free(text);
    return value;
  };
  const std::string scheme = http_rules::Lower(part(CURLUPART_SCHEME));
  result.allowed = http_rules::EndpointAllowed(scheme, part(CURLUPART_HOST), &result.why);
  result.https = result.allowed && scheme == "https";
  return result;
}

// Never returns less than 1, because curl reads a timeout of 0 as no timeout: 0.4 ms left
// truncates to 0 and becomes 1.
long _RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return long(std::max<decltype(left)>(left, 1));
}

}  // namespace

// One request over all its hops. curl holds raw pointers to this object and its buffers, so it
// must stay at one address; _active owns it through a unique_ptr, which keeps it in place when the
// map rehashes.
struct HttpClient::Transfer {
  std::uint64_t id = 0;
  Callback callback;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string requestBody;  // curl reads it in place, so it lives as long as the handle
  std::string url;
  bool post = true;
  // Stays true once any hop was HTTPS, so a later hop cannot drop to plain HTTP.
  bool usedHttps = false;
  bool loopbackOnly = false;
  bool socketRefused = false;
  bool tooLarge = false;
  int redirects = 0;
  // Fixed once in Post; each hop gets only the time that remains.
  Clock::time_point deadline;
  std::size_t maxBytes = 0;
  std::string received;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle leaves the multi handle before it is cleaned up, and the header list goes last
  // because the handle refers to it. easy is created only when multi exists.
  ~Transfer() {
    if (easy) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
  }

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // received never exceeds maxBytes, so the subtraction cannot wrap, while adding the sizes
    // could. With a limit of 10 and 8 bytes held, 2 more fit and 3 are refused. Returning 0 makes
    // curl abort the transfer.
    if (bytes > t->maxBytes - t->received.size()) {
      t->tooLarge = true;
      return 0;
    }
    t->received.append(data, bytes);
    return bytes;
  }

  static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto* t = static_cast<Transfer*>(self);
    if (t->loopbackOnly && !_IsLoopbackAddress(*address)) {
      // curl reports only a failed connection, so the flag lets _OnDone tell a policy refusal from
      // a network fault.
      t->socketRefused = true;
      return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype, address->protocol);
  }
};

HttpClient::HttpClient() {
  // The static runs the global setup once per process, however many clients exist. If it fails,
  // _multi stays null and valid Posts end as Network failures.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (curlReady) _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Must come before the multi handle is cleaned up, since each Transfer's destructor still
  // removes its easy handle from it.
  _active.clear();
  if (_multi) curl_multi_cleanup(_multi);
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

void HttpClient::SetCaFile(std::string pemPath) { _caFile = std::move(pemPath); }

std::uint64_t HttpClient::Post(const HttpRequest& request, Callback callback) {
  const std::uint64_t id = _nextId++;
  HttpResponse refusal;
  refusal.failure = HttpFailure::Refused;
  if (!http_rules::ValidateRequest(request, &refusal.error)) {
    // Queued directly, because _Finish looks the id up in _active and would drop one that was
    // never filed there.
    _finished.push_back({id, std::move(callback), std::move(refusal)});
    return id;
  }

  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = id;
  t.callback = std::move(callback);
  t.multi = _multi;
  t.requestBody = request.body;
  t.url = request.url;
  t.maxBytes = request.maxResponseBytes;
  // Rounds up so that a fraction of a millisecond does not become zero: 0.0004 s is 0.4 ms and
  // gives 1. The cap of 24 hours, 86,400,000 ms, fits even a 32-bit long.
  t.deadline = Clock::now() + std::chrono::milliseconds(long(std::ceil(std::min(request.timeoutSeconds * 1000.0, kMaxTimeoutMs))));
  for (const auto& [name, value] : request.headers) {
    // "Name:" would tell curl to drop the header; "Name;" sends it empty.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* grown = curl_slist_append(t.headers, line.c_str());
    if (grown) t.headers = grown;
  }
  // Filed before anything can fail, since _Finish takes the callback from here. The reference t
  // stays good because only the pointer moves.
  _active.emplace(id, std::move(transfer));

  std::string error;
  if (!_multi || !(t.easy = curl_easy_init())) {
    error = "could not create an HTTP transfer";
  } else {
    CURL* e = t.easy;
    // Poll gets from a finished easy handle back to its Transfer through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    // curl must not follow redirects itself, or the checks in _OnDone would be skipped.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!_caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, _caFile.c_str());
    // Stops a response early when its declared length is too large; Write catches bodies that
    // declare none. The clamp keeps a huge limit from turning negative in the signed curl_off_t.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<std::uint64_t>(t.maxBytes, std::uint64_t(std::numeric_limits<curl_off_t>::max()))));
    _Start(t, &error);
  }
  if (!error.empty()) {
    HttpResponse failed;
    failed.failure = HttpFailure::Network;
    failed.error = std::move(error);
    // This destroys the Transfer, so t must not be used afterwards.
    _Finish(id, std::move(failed));
  }
  return id;
}

// Starts one hop, the first or a redirect, setting only what changes between hops; the options
// from Post persist on the handle. The handle must not be in the multi handle at this point.
bool HttpClient::_Start(Transfer& t, std::string* error) {
  const Endpoint endpoint = _Inspect(t.url);
  t.usedHttps = t.usedHttps || endpoint.https;
  t.loopbackOnly = !endpoint.https;
  // Discards the previous hop's body, so the size limit counts each hop from zero.
  t.received.clear();
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, endpoint.https ? "https" : "http");
  // A proxy from the environment would take loopback traffic off the machine.
  curl_easy_setopt(e, CURLOPT_PROXY, endpoint.https ? nullptr : "");
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, _RemainingMs(t.deadline));
  if (t.post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The explicit size lets the body contain NUL bytes; without it curl would measure the text
    // with strlen.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.requestBody.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  if (const CURLMcode rc = curl_multi_add_handle(_multi, e); rc != CURLM_OK) {
    *error = std::string("could not start the HTTP transfer: ") + curl_multi_strerror(rc);
    return false;
  }
  return true;
}

// Judges one ended hop. Either _Start takes t on to the next URL and the callback stays pending,
// or _Finish destroys t.
void HttpClient::_OnDone(Transfer& t, int curlCode) {
  const auto code = CURLcode(curlCode);
  HttpResponse r;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  const std::uint64_t id = t.id;

  if (code != CURLE_OK) {
    const std::string detail = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    // The Transfer's own flags are tested before the general cases, since curl sees these aborts
    // only as a failed connection or write.
    if (t.socketRefused) {
      r.failure = HttpFailure::Refused;
      r.error = "plain HTTP is allowed only to loopback addresses; connection refused";
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.failure = HttpFailure::TooLarge;
      r.error = "response larger than " + std::to_string(t.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.failure = HttpFailure::Timeout;
      r.error = "timed out: " + detail;
    } else {
      r.failure = HttpFailure::Network;
      r.error = detail;
    }
    _Finish(id, std::move(r));
    return;
  }

  const bool redirect = r.status == 301 || r.status == 302 || r.status == 303 || r.status == 307 || r.status == 308;
  char* location = nullptr;
  // curl gives the target already resolved to an absolute URL, or null when there was no Location;
  // in that case the status is reported as a failure below.
  if (redirect && curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    // Copied because the handle owns the text and is about to be reused.
    const std::string next = location;
    const Endpoint endpoint = _Inspect(next);
    r.failure = HttpFailure::Refused;
    // Counts before comparing: the fifth redirect passes (5 > 5 is false) and the sixth fails.
    if (++t.redirects > kMaxRedirects) {
      r.failure = HttpFailure::Network;
      r.error = "more than " + std::to_string(kMaxRedirects) + " redirects";
    } else if (!endpoint.allowed) {
      r.error = "redirect to " + next + " refused: " + endpoint.why;
    } else if (t.usedHttps && !endpoint.https) {
      r.error = "redirect from HTTPS to plain HTTP refused: " + next;
    } else if (Clock::now() >= t.deadline) {
      r.failure = HttpFailure::Timeout;
      r.error = "timed out while following a redirect";
    } else {
      // curl refuses to add a handle that is still in the multi handle, so it is taken out before
      // _Start adds it again.
      curl_multi_remove_handle(_multi, t.easy);
      t.url = next;
      // Once a hop has turned into a GET it stays one, even if a 307 follows.
      if (r.status != 307 && r.status != 308) t.post = false;
      std::string error;
      if (_Start(t, &error)) return;
      r.failure = HttpFailure::Network;
      r.error = std::move(error);
    }
    _Finish(id, std::move(r));
    return;
  }

  r.body = std::move(t.received);
  if (r.status >= 300) {
    r.failure = HttpFailure::Status;
    r.error = "HTTP " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  _Finish(id, std::move(r));
}

// Moves a request from _active to _finished. The callback is taken out first because the erase
// destroys the Transfer and its curl handle.
void HttpClient::_Finish(std::uint64_t id, HttpResponse response) {
  auto it = _active.find(id);
  if (it == _active.end()) return;
  Callback callback = std::move(it->second->callback);
  _active.erase(it);
  _finished.push_back({id, std::move(callback), std::move(response)});
}

void HttpClient::Poll(int waitMs) {
  if (_polling) return;
  _polling = true;
  // Clears the flag even when a callback throws; otherwise every later Poll would return at once.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_polling};

  if (_multi && !_active.empty()) {
    // Does not wait when a result, such as a refused Post, is already there to deliver.
    if (waitMs > 0 && _finished.empty()) curl_multi_poll(_multi, nullptr, 0, waitMs, nullptr);
    int running = 0;
    curl_multi_perform(_multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out because the message does not survive the handle's
      // removal, which _OnDone may cause.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      Transfer* t = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
      if (t) _OnDone(*t, result);
    }
  }
  // Callbacks run only after the message loop, so their Posts and Cancels cannot disturb it.
  _Deliver();
}

void HttpClient::_Deliver() {
  if (_finished.empty()) return;
  std::vector<Finished> batch;
  // The swap leaves _finished empty for Posts made by callbacks, so the batch never grows while it
  // is being walked.
  batch.swap(_finished);
  _delivering = &batch;
  // Should a callback throw, the rest of the batch still gets delivered by a later Poll.
  struct Guard {
    HttpClient& client;
    std::vector<Finished>& batch;
    std::size_t next = 0;
    ~Guard() {
      client._delivering = nullptr;
      if (next < batch.size()) {
        // Goes in front to keep the order. If B throws in a batch of A, B, C, next is already 2,
        // so only C returns, ahead of newer entries.
        client._finished.insert(client._finished.begin(), std::make_move_iterator(batch.begin() + std::ptrdiff_t(next)),
                                std::make_move_iterator(batch.end()));
      }
    }
  } guard{*this, batch};
  while (guard.next < batch.size()) {
    Finished& f = batch[guard.next++];
    if (!f.callback) continue;
    // Moved to a local so that a callback cancelling its own id does not destroy the function it
    // is running in. The slot is cleared explicitly because a moved-from std::function has no
    // specified state, and Busy tests it.
    Callback callback = std::move(f.callback);
    f.callback = nullptr;
    callback(f.response);
  }
}

void HttpClient::Cancel(std::uint64_t id) {
  // Erasing runs the Transfer's destructor, which pulls the handle out of curl at once.
  _active.erase(id);
  std::erase_if(_finished, [id](const Finished& f) { return f.id == id; });
  if (_delivering) {
    for (Finished& f : *_delivering) {
      // Only emptied, not erased, since _Deliver is indexing this vector; it skips empty
      // callbacks.
      if (f.id == id) f.callback = nullptr;
    }
  }
}

bool HttpClient::Busy() const {
  if (!_active.empty() || !_finished.empty()) return true;
  // Inside a callback this counts the rest of the batch but not the running request, whose slot is
  // already empty.
  return _delivering && std::any_of(_delivering->begin(), _delivering->end(), [](const Finished& f) { return bool(f.callback); });
}

bool IsAllowedEndpoint(const std::string& url, std::string* why) {
  Endpoint endpoint = _Inspect(url);
  // why is written only on refusal and keeps its old content when the URL is allowed.
  if (!endpoint.allowed && why) *why = std::move(endpoint.why);
  return endpoint.allowed;
}

}  // namespace engine
