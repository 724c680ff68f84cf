/*
 * Turns one request body into store calls and a JSON reply. The submitted score is written before
 * the top list is read, so the list already takes it into account. Submit and Top are separate
 * store calls, so a score from another thread may land between them.
 */
#include "server/ScoreService.h"

#include <nlohmann/json.hpp>

#include "game/ranking/RankingWire.h"

namespace scores {

namespace {

game::UserTop10Data _Wire(const ScoreRecord& record) {
  game::UserTop10Data user;
  user.userId = record.userId;
  user.userName = record.userName;
  user.userScore = std::to_string(record.score);
  user.userPictureUrl = record.pictureUrl;
  // The store counts positions in 64 bits but the wire record holds an int: a position above
  // INT32_MAX is sent as INT32_MAX instead of wrapping to a negative number.
  user.userPosition = static_cast<int>(std::min<std::int64_t>(record.position, INT32_MAX));
  return user;
}

std::string _Dump(const nlohmann::ordered_json& j) { return j.dump(); }

}  // namespace

std::string ScoreService::ErrorBody(const std::string& message) {
  return nlohmann::json{{"error", game::ranking::EscapeForLog(message)}}.dump();
}

ServiceReply ScoreService::Handle(std::string_view body) {
  std::string error;
  auto request = game::ranking::ParseRequest(body, &error);
  if (!request) return {400, ErrorBody(error)};
  if (request->function == "ack") return {200, R"({"status":"ok"})"};

  ScoreRecord record{request->user.userId, request->user.userName, request->user.userPictureUrl, request->score, 0};
  auto stored = _store.Submit(request->schema, record, &error);
  // A request that parsed but could not be stored is the server's failure, hence 503 and not 400.
  if (!stored) return {503, ErrorBody(error)};
  if (request->function == "getUserProfile") return {200, _Dump(game::ranking::ToJson(_Wire(*stored)))};

  auto top = _store.Top(request->schema, kTopCount, &error);
  if (!top) return {503, ErrorBody(error)};
  nlohmann::ordered_json users = nlohmann::ordered_json::array();
  for (const ScoreRecord& r : *top) users.push_back(game::ranking::ToJson(_Wire(r)));
  return {200, _Dump(users)};
}

}  // namespace scores
