// The HTTP client of the browser build, over the page's fetch(). The page runs each transfer on
// its own and keeps what came back; Poll() collects the finished ones on the main thread, so the
// game sees the same calls and outcomes as on the desktop.
//
// What differs from the desktop client, because the browser owns the connection:
//   - Certificates are the browser's to check; SetCaFile has no effect.
//   - Redirects are not followed (fetch would follow them without letting each hop be checked):
//     a redirect fails as a network error.
//   - The service must allow the page's origin (CORS); a refusal is a network error too.
//   - Only the loopback rule for plain HTTP is checked here, on the parsed URL; the browser
//     resolves the host itself.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/platform/Http.h"
#include "engine/platform/HttpRules.h"

namespace engine {

namespace {

// The transfers live in the page (Module.httpTransfers): active ones by id, finished ones in
// order of ending, each with its status, body and, on failure, a kind and a message.
EM_JS(void, web_http_start, (double id, const char* url, const char* headersJson, const char* body, int bodyLength,
                             double timeoutMs, double maxBytes), {
  var transfers = Module.httpTransfers || (Module.httpTransfers = {active : {}, done : []});
  var controller = new AbortController();
  var transfer = {controller : controller, timedOut : false, tooLarge : false};
  transfers.active[id] = transfer;
  var timer = setTimeout(function() { transfer.timedOut = true; controller.abort(); }, timeoutMs);
  var finish = function(result) {
    clearTimeout(timer);
    if (transfers.active[id] !== transfer) return;
    delete transfers.active[id];
    result.id = id;
    transfers.done.push(result);
  };
  var fail = function(error) {
    var kind = transfer.timedOut ? 3 : transfer.tooLarge ? 4 : 2;
    var text = transfer.timedOut ? "timed out" : transfer.tooLarge ? "the response is larger than " + maxBytes + " bytes"
                                                                   : String(error && error.message || error);
    finish({status : transfer.status || 0, failure : kind, error : text, body : new Uint8Array(0)});
  };
  var options = {
    method : "POST",
    headers : JSON.parse(UTF8ToString(headersJson)),
    body : HEAPU8.slice(body, body + bodyLength),
    redirect : "error",
    credentials : "omit",
    cache : "no-store",
    signal : controller.signal
  };
  fetch(UTF8ToString(url), options).then(function(response) {
    transfer.status = response.status;
    if (!response.body) {
      finish({status : response.status, failure : 0, error : "", body : new Uint8Array(0)});
      return;
    }
    var reader = response.body.getReader();
    var chunks = [], total = 0;
    var pump = function() {
      return reader.read().then(function(part) {
        if (part.done) {
          var all = new Uint8Array(total), at = 0;
          chunks.forEach(function(c) { all.set(c, at); at += c.length; });
          finish({status : response.status, failure : 0, error : "", body : all});
          return;
        }
        total += part.value.length;
        if (total > maxBytes) {
          transfer.tooLarge = true;
          controller.abort();
          throw new Error("too large");
        }
        chunks.push(part.value);
        return pump();
      });
    };
    return pump();
  }).catch(fail);
});

EM_JS(void, web_http_cancel, (double id), {
  var transfers = Module.httpTransfers;
  if (!transfers || !transfers.active[id]) return;
  var transfer = transfers.active[id];
  delete transfers.active[id];
  transfer.controller.abort();
});

// Takes the next finished transfer out as the current one; its id, or 0 when none has ended.
EM_JS(double, web_http_next, (), {
  var transfers = Module.httpTransfers;
  if (!transfers || !transfers.done.length) return 0;
  transfers.current = transfers.done.shift();
  return transfers.current.id;
});

EM_JS(int, web_http_current_status, (), { return Module.httpTransfers.current.status; });
EM_JS(int, web_http_current_failure, (), { return Module.httpTransfers.current.failure; });
EM_JS(int, web_http_current_body_length, (), { return Module.httpTransfers.current.body.length; });
EM_JS(void, web_http_current_body, (char* out), { HEAPU8.set(Module.httpTransfers.current.body, out); });
EM_JS(int, web_http_current_error_size, (), { return lengthBytesUTF8(Module.httpTransfers.current.error) + 1; });
EM_JS(void, web_http_current_error, (char* out, int size), {
  stringToUTF8(Module.httpTransfers.current.error, out, size);
});

// The URL's scheme and host as the browser parses them ("" when it does not parse), joined by
// a space.
EM_JS(int, web_url_parts_size, (const char* url), {
  try {
    var u = new URL(UTF8ToString(url));
    Module.httpUrlParts = u.protocol.replace(/:$/, "") + " " + u.hostname;
  } catch (e) {
    Module.httpUrlParts = "";
  }
  return lengthBytesUTF8(Module.httpUrlParts) + 1;
});
EM_JS(void, web_url_parts, (char* out, int size), { stringToUTF8(Module.httpUrlParts, out, size); });

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

}  // namespace

struct HttpClient::Transfer {
  Callback callback;
};

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() {
  for (auto& [id, transfer] : _active) web_http_cancel(double(id));
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

void HttpClient::SetCaFile(std::string pemPath) { _caFile = std::move(pemPath); }

std::uint64_t HttpClient::Post(const HttpRequest& request, Callback callback) {
  const std::uint64_t id = _nextId++;
  std::string why;
  if (!http_rules::ValidateRequest(request, &why)) {
    HttpResponse response;
    response.failure = HttpFailure::Refused;
    response.error = why;
    _finished.push_back({id, std::move(callback), std::move(response)});
    return id;
  }
  std::string headers = "{";
  for (const auto& [name, value] : request.headers) {
    if (headers.size() > 1) headers += ",";
    headers += JsonString(name) + ":" + JsonString(value);
  }
  headers += "}";
  auto transfer = std::make_unique<Transfer>();
  transfer->callback = std::move(callback);
  _active[id] = std::move(transfer);
  web_http_start(double(id), request.url.c_str(), headers.c_str(), request.body.data(), int(request.body.size()),
                 request.timeoutSeconds * 1000.0, double(request.maxResponseBytes));
  return id;
}

void HttpClient::_Finish(std::uint64_t id, HttpResponse response) {
  auto it = _active.find(id);
  if (it == _active.end()) return;
  Callback callback = std::move(it->second->callback);
  _active.erase(it);
  _finished.push_back({id, std::move(callback), std::move(response)});
}

void HttpClient::Poll(int) {
  if (_polling) return;
  _polling = true;
  for (double next = web_http_next(); next != 0; next = web_http_next()) {
    HttpResponse response;
    response.status = web_http_current_status();
    const int failure = web_http_current_failure();
    if (failure == 0) {
      response.body.resize(std::size_t(web_http_current_body_length()));
      if (!response.body.empty()) web_http_current_body(response.body.data());
      response.ok = response.status < 300;
      if (!response.ok) {
        response.failure = HttpFailure::Status;
        response.error = "HTTP " + std::to_string(response.status);
      }
    } else {
      response.failure = failure == 3 ? HttpFailure::Timeout : failure == 4 ? HttpFailure::TooLarge : HttpFailure::Network;
      std::string error(std::size_t(web_http_current_error_size()), '\0');
      web_http_current_error(error.data(), int(error.size()));
      error.resize(error.find('\0'));
      response.error = error.empty() ? "network error" : error;
    }
    _Finish(std::uint64_t(next), std::move(response));
  }
  std::vector<Finished> finished = std::exchange(_finished, {});
  _delivering = &finished;
  for (Finished& f : finished)
    if (Callback callback = std::exchange(f.callback, nullptr)) callback(f.response);
  _delivering = nullptr;
  _polling = false;
}

void HttpClient::Cancel(std::uint64_t id) {
  if (auto it = _active.find(id); it != _active.end()) {
    web_http_cancel(double(id));
    _active.erase(it);
  }
  for (Finished& f : _finished)
    if (f.id == id) f.callback = nullptr;
  if (_delivering)
    for (Finished& f : *_delivering)
      if (f.id == id) f.callback = nullptr;
}

bool HttpClient::Busy() const {
  if (!_active.empty()) return true;
  auto pending = [](const std::vector<Finished>& list) {
    return std::any_of(list.begin(), list.end(), [](const Finished& f) { return bool(f.callback); });
  };
  return pending(_finished) || (_delivering && pending(*_delivering));
}

bool IsAllowedEndpoint(const std::string& url, std::string* why) {
  std::string reason;
  if (url.find('\0') != std::string::npos) {
    reason = "malformed URL: contains a NUL byte";
  } else {
    std::string parts(std::size_t(web_url_parts_size(url.c_str())), '\0');
    web_url_parts(parts.data(), int(parts.size()));
    parts.resize(parts.find('\0'));
    const std::size_t space = parts.find(' ');
    const std::string scheme = space == std::string::npos ? "" : http_rules::Lower(parts.substr(0, space));
    const std::string host = space == std::string::npos ? "" : parts.substr(space + 1);
    if (parts.empty()) reason = "malformed URL";
    else return http_rules::EndpointAllowed(scheme, host, why);
  }
  if (why) *why = std::move(reason);
  return false;
}

}  // namespace engine

#endif
