// The request rules both HTTP clients (desktop and browser) apply before anything leaves the
// machine, kept in one place so the two builds refuse exactly the same requests.
#pragma once

#include <string>

#include "engine/platform/Http.h"

namespace engine::http_rules {

// ASCII lower case; URL schemes and host names compare without case.
std::string Lower(std::string s);

// localhost, any 127.x.y.z, or an IPv6 loopback written in brackets.
bool IsLoopbackHost(const std::string& host);

// Whether a parsed URL's scheme and host may be used: HTTPS anywhere, plain HTTP to loopback only.
// On refusal `why` says why.
bool EndpointAllowed(const std::string& scheme, const std::string& host, std::string* why);

// The endpoint (IsAllowedEndpoint), a positive finite timeout, and header names and values that
// cannot split or smuggle a header line.
bool ValidateRequest(const HttpRequest& request, std::string* why);

}  // namespace engine::http_rules
