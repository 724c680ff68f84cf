#pragma once
// The score service's wire format: the request body of each call and the parsing of the
// answers. Answers come from the network, so parsing is defensive: sizes and nesting are
// bounded, and anything malformed is an error message rather than an exception.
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

// A record as one JSON object (the command line prints these).
nlohmann::ordered_json ToJson(const UserTop10Data& user);

}  // namespace game::ranking
