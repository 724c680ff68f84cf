// The HTTP client of the browser build. The desktop client runs on libcurl, which a page cannot
// use; until a fetch-based transfer is written, every request is refused with a clear reason so
// the services report "offline" instead of failing in odd ways.
#ifdef __EMSCRIPTEN__

#include <utility>

#include "engine/platform/Http.h"

namespace engine {

namespace {

constexpr const char* kUnavailable = "online services are not available in the browser build yet";

}  // namespace

struct HttpClient::Transfer {};

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

void HttpClient::SetCaFileForTests(std::string pemPath) { _caFile = std::move(pemPath); }

std::uint64_t HttpClient::Post(const HttpRequest&, Callback callback) {
  const std::uint64_t id = _nextId++;
  HttpResponse response;
  response.failure = HttpFailure::Refused;
  response.error = kUnavailable;
  _finished.push_back({id, std::move(callback), std::move(response)});
  return id;
}

void HttpClient::Poll(int) {
  if (_polling) return;
  _polling = true;
  std::vector<Finished> finished = std::exchange(_finished, {});
  for (Finished& f : finished)
    if (f.callback) f.callback(f.response);
  _polling = false;
}

void HttpClient::Cancel(std::uint64_t id) {
  for (Finished& f : _finished)
    if (f.id == id) f.callback = nullptr;
}

bool HttpClient::Busy() const {
  for (const Finished& f : _finished)
    if (f.callback) return true;
  return false;
}

bool IsAllowedEndpoint(const std::string&, std::string* why) {
  if (why) *why = kUnavailable;
  return false;
}

}  // namespace engine

#endif
