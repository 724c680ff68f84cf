/*
 * Decides whether a URL's scheme and host, and then a whole request, may be used. ValidateRequest
 * asks IsAllowedEndpoint about the URL, then checks the timeout and the headers, stopping at the
 * first failure. EndpointAllowed settles HTTPS by scheme alone and leaves plain HTTP to
 * IsLoopbackHost, which reads the host as text and looks up no name.
 */
#include "engine/platform/HttpRules.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cmath>

namespace engine::http_rules {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return s;
}

bool IsLoopbackHost(const std::string& rawHost) {
  const std::string host = Lower(rawHost);
  if (host == "localhost") return true;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
  }
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) != 1) return false;
  return (ntohl(v4.s_addr) >> 24) == 127;
}

// Expects a lower-case scheme: the comparison is exact, so "HTTPS" would be refused.
bool EndpointAllowed(const std::string& scheme, const std::string& host, std::string* why) {
  std::string reason;
  if (host.empty()) {
    reason = "malformed URL: no host";
  } else if (scheme == "https") {
    return true;
  } else if (scheme == "http") {
    if (IsLoopbackHost(host)) return true;
    reason = "plain HTTP is allowed only to loopback hosts, not to " + host + "; use HTTPS";
  } else {
    reason = "scheme \"" + scheme + "\" is not allowed; use HTTPS";
  }
  if (why) *why = std::move(reason);
  return false;
}

namespace {
// The explicit length 3 keeps the NUL in the search set; without it the string would end before
// it.
bool HasLineBreakOrNul(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }
}  // namespace

bool ValidateRequest(const HttpRequest& request, std::string* why) {
  if (!IsAllowedEndpoint(request.url, why)) return false;
  // Written as a negated test so that NaN, for which > 0 is false, fails too.
  if (!(request.timeoutSeconds > 0) || !std::isfinite(request.timeoutSeconds)) {
    *why = "the timeout must be a positive number of seconds";
    return false;
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || name.find(' ') != std::string::npos ||
        HasLineBreakOrNul(name) || HasLineBreakOrNul(value)) {
      *why = "invalid header \"" + name + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace engine::http_rules
