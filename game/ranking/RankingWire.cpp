/*
 * Translates between the service's JSON and the game's records, for both ends of the exchange.
 * RequestBody and UserRequestData build what ParseRequest accepts, and ToJson writes a record that
 * ParseTop10 and ParseUserProfile can read. Incoming text first passes _Parse, which limits
 * nesting before the JSON library sees it. Replies are read leniently, with defaults for absent
 * members and unknown ones ignored, while requests must have exactly the expected members.
 * Failures come back as an empty optional with the reason in *error, which must not be null.
 */
#include "game/ranking/RankingWire.h"

#include <charconv>
#include <cstdint>

namespace game::ranking {

namespace {

using Json = nlohmann::json;

std::string_view _Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The parser builds nested values without recursion, but whatever walks them later may
// not; a hostile answer of a million brackets is turned away before parsing.
bool _DepthWithin(std::string_view text, int limit) {
  // Brackets inside strings do not count, and an escaped quote does not end a string, so "a\"["
  // adds no depth. Unbalanced brackets are left for the parser to reject.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::optional<Json> _Parse(std::string_view text, std::string* error) {
  if (!_DepthWithin(text, kMaxJsonDepth)) {
    *error = "response nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  // The library reports bad JSON by throwing; the exception stops here. Its message can quote
  // bytes of the response, hence the escaping.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    *error = EscapeForLog(std::string("response is not valid JSON: ") + e.what());
    return std::nullopt;
  }
}

// Absent and null members keep the field's default; a member of another type is an error.
bool _ReadString(const Json& record, const char* member, std::string& out, std::string* error) {
  auto it = record.find(member);
  if (it == record.end() || it->is_null()) return true;
  if (!it->is_string()) {
    *error = std::string("member '") + member + "': expected a string, got " + it->type_name();
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// The score ends up as text whichever form it came in. A string is taken as it is, without
// checking for digits; floats and booleans are errors.
bool _ReadScore(const Json& record, std::string& out, std::string* error) {
  auto it = record.find("userScore");
  if (it == record.end() || it->is_null()) return true;
  // The unsigned test comes first because is_number_integer is true for unsigned values too, and
  // one above 2^63-1 would turn negative when read as int64.
  if (it->is_number_unsigned()) out = std::to_string(it->get<std::uint64_t>());
  else if (it->is_number_integer()) out = std::to_string(it->get<std::int64_t>());
  else if (it->is_string()) out = it->get<std::string>();
  else return *error = std::string("member 'userScore': expected a string or an integer, got ") + it->type_name(), false;
  return true;
}

bool _ReadPosition(const Json& record, int& out, std::string* error) {
  auto it = record.find("userPosition");
  if (it == record.end() || it->is_null()) return true;
  if (!it->is_number_integer()) {
    *error = std::string("member 'userPosition': expected an integer, got ") + it->type_name();
    return false;
  }
  // The range is checked at full width before narrowing: 4294967297 is refused here, where
  // get<int> would cut it down to 1. Each signedness is compared in its own type.
  const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                                             : it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX;
  if (!fits) {
    *error = "member 'userPosition': " + it->dump() + " is out of range";
    return false;
  }
  out = it->get<int>();
  return true;
}

bool _ReadUser(const Json& record, UserTop10Data& out, std::string* error) {
  if (!record.is_object()) {
    *error = std::string("expected a user record (an object), got ") + record.type_name();
    return false;
  }
  // Reading stops at the first bad member, leaving `out` partly filled, so callers drop it on
  // false. An empty object passes and keeps the defaults, such as score "0".
  return _ReadString(record, "userId", out.userId, error) && _ReadString(record, "userName", out.userName, error) &&
         _ReadScore(record, out.userScore, error) &&
         _ReadString(record, "userPictureUrl", out.userPictureUrl, error) &&
         _ReadPosition(record, out.userPosition, error);
}

// The length of the valid UTF-8 sequence at `text[i]`, or 0 when it is not one.
std::size_t _Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  // The lead byte sets the length and narrows the second byte's range. This shuts out overlong
  // forms (E0 80 80), surrogates (ED A0 80) and values above U+10FFFF (F4 90 80 80). E2 82 AC
  // gives 3; ASCII gives 0, so callers deal with it first.
  if (b >= 0xC2 && b <= 0xDF) n = 2;
  else if (b >= 0xE0 && b <= 0xEF) n = 3, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
  else if (b >= 0xF0 && b <= 0xF4) n = 4, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  // A sequence cut off by the end of the text is invalid, and the loop below must not read past
  // it.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char c = byte(i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
  }
  return n;
}

// Tabs and line breaks count as controls here. Empty text passes, so members that need a value are
// checked for that separately.
bool _IsUtf8WithoutControls(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F) return false;
    const std::size_t n = b < 0x80 ? 1 : _Utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Unlike _ReadString, an absent or null member is an error. The limit counts bytes, not
// characters, and textOnly is false for the picture, whose content is not examined here.
bool _RequestString(const Json& data, const char* member, std::size_t maxBytes, bool textOnly, std::string& out,
                    std::string* error) {
  auto it = data.find(member);
  if (it == data.end() || !it->is_string())
    return *error = std::string("member '") + member + "' must be a string", false;
  out = it->get<std::string>();
  if (out.size() > maxBytes)
    return *error = std::string("member '") + member + "' is longer than " + std::to_string(maxBytes) + " bytes", false;
  if (textOnly && !_IsUtf8WithoutControls(out))
    return *error = std::string("member '") + member + "' has control characters or is not UTF-8", false;
  return true;
}

}  // namespace

// Printable ASCII and valid UTF-8 sequences stay readable; other bytes become \x and two hex
// digits, so a line break turns into \x0a and cannot split a log line.
std::string EscapeForLog(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
    } else if (const std::size_t n = b >= 0x80 ? _Utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++i;
    }
  }
  return out;
}

std::string RequestBody(const std::string& function, const nlohmann::ordered_json& data) {
  nlohmann::ordered_json body;
  body["function"] = function;
  body["schema"] = kSchema;
  // The data member's name follows from the function: "getTop10" gives "getTop10Data", the name
  // ParseRequest looks for.
  body[function + "Data"] = data;
  // Invalid UTF-8 in a name must not throw on the way out; it is replaced instead.
  return std::string(_Trim(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

std::optional<nlohmann::ordered_json> UserRequestData(const UserTop10Data& user, std::string* error) {
  std::int64_t score = 0;
  const char* begin = user.userScore.data();
  const char* end = begin + user.userScore.size();
  const auto [stop, ec] = std::from_chars(begin, end, score);
  // The whole text must be one int64: "12" passes, while "", "12a", "+12" and 9223372036854775808
  // fail. A minus sign is accepted here, though ParseRequest refuses negative scores.
  if (user.userScore.empty() || ec != std::errc() || stop != end) {
    *error = "userScore is not an integer: '" + user.userScore + "'";
    return std::nullopt;
  }
  // userPosition is not sent; ParseRequest allows just these four members.
  nlohmann::ordered_json data;
  data["userId"] = user.userId;
  data["userName"] = user.userName;
  data["userPictureUrl"] = user.userPictureUrl;
  data["userScore"] = score;
  return data;
}

std::optional<Top10Data> ParseTop10(std::string_view body, std::string* error) {
  // The reply is parsed on its own: wrapping it first would let a reply that closes the array
  // early and adds members of its own pass as valid.
  auto json = _Parse(body, error);
  if (!json) return std::nullopt;
  const Json& users = *json;
  if (!users.is_array()) {
    *error = std::string("expected an array of user records, got ") + users.type_name();
    return std::nullopt;
  }
  if (users.size() > kMaxUsers) {
    *error = "the list has " + std::to_string(users.size()) + " users, more than " + std::to_string(kMaxUsers);
    return std::nullopt;
  }
  Top10Data out;
  for (std::size_t i = 0; i < users.size(); ++i) {
    UserTop10Data user;
    // One bad record rejects the whole list. The index in the message counts from 0.
    if (!_ReadUser(users[i], user, error)) {
      *error = EscapeForLog("user " + std::to_string(i) + ": " + *error);
      return std::nullopt;
    }
    out.users.push_back(std::move(user));
  }
  // Code 0 with no description marks success, replacing the default of -1 and its error text.
  out.apiErrorData = ApiErrorData(0, "");
  return out;
}

std::optional<UserTop10Data> ParseUserProfile(std::string_view body, std::string* error) {
  auto json = _Parse(body, error);
  if (!json) return std::nullopt;
  UserTop10Data out;
  if (!_ReadUser(*json, out, error)) {
    *error = EscapeForLog(*error);
    return std::nullopt;
  }
  return out;
}

// The score stays a string here, unlike in UserRequestData; _ReadScore takes either form.
nlohmann::ordered_json ToJson(const UserTop10Data& user) {
  nlohmann::ordered_json j;
  j["userId"] = user.userId;
  j["userName"] = user.userName;
  j["userScore"] = user.userScore;
  j["userPictureUrl"] = user.userPictureUrl;
  j["userPosition"] = user.userPosition;
  return j;
}

std::optional<ServiceRequest> ParseRequest(std::string_view body, std::string* error) {
  auto json = _Parse(body, error);
  if (!json) return std::nullopt;
  if (!json->is_object()) return *error = std::string("the request must be an object, got ") + json->type_name(), std::nullopt;
  ServiceRequest out;
  auto fn = json->find("function");
  if (fn == json->end() || !fn->is_string()) return *error = "member 'function' must be a string", std::nullopt;
  out.function = fn->get<std::string>();
  // Only these three names get through, so dataMember can go into the later messages without
  // escaping.
  if (out.function != "getTop10" && out.function != "getUserProfile" && out.function != "ack")
    return *error = EscapeForLog("unknown function '" + out.function + "'"), std::nullopt;
  if (!_RequestString(*json, "schema", kMaxSchemaBytes, true, out.schema, error)) return std::nullopt;
  if (out.schema.empty()) return *error = "member 'schema' is empty", std::nullopt;
  const std::string dataMember = out.function + "Data";
  auto data = json->find(dataMember);
  if (data == json->end() || !data->is_object())
    return *error = "member '" + dataMember + "' must be an object", std::nullopt;
  // The three members were found above, so any other count means extra ones.
  if (json->size() != 3) return *error = "the request has members besides function, schema and " + dataMember, std::nullopt;

  if (out.function == "ack") {
    if (!data->empty()) return *error = "member 'ackData' must be empty", std::nullopt;
    return out;
  }
  UserTop10Data& user = out.user;
  if (!_RequestString(*data, "userId", kMaxUserIdBytes, true, user.userId, error) ||
      !_RequestString(*data, "userName", kMaxUserNameBytes, true, user.userName, error) ||
      !_RequestString(*data, "userPictureUrl", kMaxSentPictureBytes, false, user.userPictureUrl, error))
    return std::nullopt;
  if (user.userId.empty()) return *error = "member 'userId' is empty", std::nullopt;
  auto score = data->find("userScore");
  // A float, even 5.0, is turned away: scores are counted, and 1e300 must not round into one.
  if (score == data->end() || !score->is_number_integer())
    return *error = "member 'userScore' must be a whole number", std::nullopt;
  // Both ends are checked by signedness: 2^63 fails the first test and -1 the second, so the int64
  // read below cannot overflow.
  if (score->is_number_unsigned() ? score->get<std::uint64_t>() > std::uint64_t(INT64_MAX) : score->get<std::int64_t>() < 0)
    return *error = "member 'userScore' is out of range (0 to 2^63-1)", std::nullopt;
  out.score = score->get<std::int64_t>();
  // The text is rebuilt from the number so that user.userScore and out.score agree.
  user.userScore = std::to_string(out.score);
  if (data->size() != 4)
    return *error = "member '" + dataMember + "' has members besides userId, userName, userPictureUrl and userScore",
           std::nullopt;
  return out;
}

}  // namespace game::ranking
