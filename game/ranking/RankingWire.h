#pragma once
// The score service's wire format: the request body of each call and the parsing of the
// answers. Answers come from the network, so parsing is defensive: sizes and nesting are
// bounded, and anything malformed is an error message rather than an exception.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/ranking/RankingRecords.h"

namespace game::ranking {

inline constexpr const char* kSchema = "BladeOfEmbers";
// More users than a top list can sensibly hold means the answer is not what was asked for.
inline constexpr std::size_t kMaxUsers = 100;
inline constexpr int kMaxJsonDepth = 16;

// {"function": f, "schema": kSchema, "<f>Data": data}, members in that order, trimmed.
std::string RequestBody(const std::string& function, const nlohmann::ordered_json& data);

// The data object of "getTop10" and "getUserProfile": userId, userName, userPictureUrl and
// userScore, in that order, the score as a JSON number. Nothing (and *error) when userScore
// is not an integer, since it goes into the body unquoted.
std::optional<nlohmann::ordered_json> UserRequestData(const UserTop10Data& user, std::string* error);

// The answer of "getTop10": a JSON array of user records, nothing around it.
// apiErrorData is (0, "") on success.
std::optional<Top10Data> ParseTop10(std::string_view body, std::string* error);
// The answer of "getUserProfile": one user record.
std::optional<UserTop10Data> ParseUserProfile(std::string_view body, std::string* error);

// `text` with control characters and bytes that are not UTF-8 written as \xNN, so that an
// error quoting a reply can go to a terminal or a log as it is. Escaping twice changes nothing.
std::string EscapeForLog(std::string_view text);

// A record as one JSON object (the command line prints these, the service answers with them).
nlohmann::ordered_json ToJson(const UserTop10Data& user);

// The service's side: limits on what a request may carry, and the parsing of a request body.
inline constexpr std::size_t kMaxSchemaBytes = 64;
inline constexpr std::size_t kMaxUserIdBytes = 64;
inline constexpr std::size_t kMaxUserNameBytes = 64;
inline constexpr std::size_t kMaxSentPictureBytes = 192 * 1024;

struct ServiceRequest {
  std::string function;  // "getTop10", "getUserProfile" or "ack"
  std::string schema;
  UserTop10Data user;  // empty for "ack"
  std::int64_t score = 0;
};

// A request body exactly as RequestBody and UserRequestData write it: an object of
// "function", "schema" and "<function>Data", nothing else; the user data of exactly userId
// (not empty), userName, userPictureUrl (strings within the limits, names free of control
// characters) and userScore (a whole number from 0 up); the data of "ack" an empty object.
// Nothing, with *error saying which member is wrong, for anything else.
std::optional<ServiceRequest> ParseRequest(std::string_view body, std::string* error);

}  // namespace game::ranking
