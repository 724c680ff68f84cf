/*
 * Sends one JSON POST per call and turns the answer into records for the caller. GetTop10 and
 * GetUserProfile take the sendingRequest gate and start _PostJson. That routine posts, polls frame
 * by frame until an outcome exists, frees the gate and calls _Deliver, which parses by function
 * name and runs the callback. Local errors travel the same path as network ones, so callers see
 * failure in one form.
 */
#include "game/ranking/RankingApiClient.h"

#include <memory>
#include <optional>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/ranking/RankingWire.h"

namespace game {

using engine::HttpClient;
using engine::HttpResponse;
using engine::Log;

std::string RankingApiClient::url;

namespace {

// Cancels the transfer if the routine that waits for it ends first (its owner destroyed),
// so the HTTP client never calls back into a dead routine.
class PendingTransfer {
 public:
  PendingTransfer(HttpClient& client, std::uint64_t id) : _client(client), _id(id) {}
  ~PendingTransfer() {
    // Id 0 stands for nothing left to cancel.
    if (_id) _client.Cancel(_id);
  }
  // A copy would cancel the same transfer a second time.
  PendingTransfer(const PendingTransfer&) = delete;
  PendingTransfer& operator=(const PendingTransfer&) = delete;
  void Finished() { _id = 0; }

 private:
  HttpClient& _client;
  std::uint64_t _id;
};

HttpResponse _LocalFailure(std::string error) {
  HttpResponse r;
  r.failure = engine::HttpFailure::Refused;
  r.error = std::move(error);
  return r;
}

}  // namespace

RankingApiClient* RankingApiClient::instance() {
  static engine::Ref<RankingApiClient> cache;
  return engine::SingletonAccess(cache, {.templatePath = "Ranking/RankingApiClient", .surviveLoads = true});
}

// A request that cannot be built is still accepted: the error goes along as localError, an empty
// object stands in for the data, and the callback gets null on a later frame.
bool RankingApiClient::GetTop10(const UserTop10Data& userTop10Data, Top10Callback result) {
  if (sendingRequest) return false;
  responseIsReady = false;
  sendingRequest = true;
  std::string error;
  auto data = ranking::UserRequestData(userTop10Data, &error);
  Log::Info("getScoreListData ->", data ? data->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                                         : "(" + error + ")");
  StartRoutine(_PostJson("getTop10", data.value_or(nlohmann::ordered_json::object()), error, true, std::move(result), {}));
  return true;
}

bool RankingApiClient::GetUserProfile(const UserTop10Data& userTop10Data, UserCallback result) {
  if (sendingRequest) return false;
  responseIsReady = false;
  sendingRequest = true;
  std::string error;
  auto data = ranking::UserRequestData(userTop10Data, &error);
  Log::Info("GetUserProfile ->", data ? data->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                                       : "(" + error + ")");
  StartRoutine(
      _PostJson("getUserProfile", data.value_or(nlohmann::ordered_json::object()), error, true, {}, std::move(result)));
  return true;
}

// This call takes no part in the sendingRequest gate and has no callback; its result is read from
// responseIsReady, response and jsonResponse.
void RankingApiClient::CheckServer() {
  responseIsReady = false;
  StartRoutine(_PostJson("ack", nlohmann::ordered_json::object(), {}, false, {}, {}));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references to the caller's arguments could dangle after the first co_await.
engine::Routine RankingApiClient::_PostJson(std::string fn, nlohmann::ordered_json data, std::string localError,
                                            bool gated, Top10Callback top10Result, UserCallback userResult) {
  response = ApiResponse(-1, "NO HIZO NADA");
  function = fn;
  if (localError.empty() && url.empty())
    localError = "no score service endpoint is configured (\"ranking\": {\"endpoint\": ...} in " \
                 "settings.json, or --ranking-endpoint)";

  HttpClient& http = HttpClient::Shared();
  // Ownership is shared with the HTTP callback, so the slot it writes to exists for as long as the
  // callback does.
  auto outcome = std::make_shared<std::optional<HttpResponse>>();
  std::optional<PendingTransfer> transfer;
  if (localError.empty()) {
    jsonRequest = ranking::RequestBody(fn, data);
    Log::Info("REQUEST JSON: ", jsonRequest);
    engine::HttpRequest request;
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.body = jsonRequest;
    request.timeoutSeconds = timeoutSeconds;
    // A negative limit becomes 0 first; cast directly, -1 would turn into the largest size_t.
    request.maxResponseBytes = std::size_t(std::max(maxResponseBytes, 0));
    transfer.emplace(http, http.Post(request, [outcome](const HttpResponse& r) { *outcome = r; }));
  } else {
    *outcome = _LocalFailure(localError);
  }

  // The outcome is always handed over on a later frame, never inside the call that asked.
  do {
    // The loop body runs at least once, so even a local failure, whose outcome is already set,
    // waits for a frame.
    co_await engine::NextFrame();
    if (!*outcome) http.Poll();
  } while (!*outcome);
  if (transfer) transfer->Finished();

  // The gate opens before delivery, so a call made from the callback is not turned away.
  if (gated) sendingRequest = false;
  _Deliver(fn, **outcome, top10Result, userResult);
}

void RankingApiClient::_Deliver(const std::string& fn, const HttpResponse& outcome, const Top10Callback& top10Result,
                                const UserCallback& userResult) {
  auto fail = [&](const std::string& reason) {
    // Transport errors can quote what the server sent; keep raw bytes out of the terminal.
    const std::string error = ranking::EscapeForLog(reason);
    response = ApiResponse(-1, error);
    Log::Warning("function:", fn, " error ", error);
    responseIsReady = true;
    // Calling an empty std::function throws, and at most one of the two callbacks is set.
    if (top10Result) top10Result(nullptr);
    if (userResult) userResult(nullptr);
  };
  if (!outcome.ok) return fail(outcome.error);

  response = ApiResponse(0, "ok");
  Log::Info("function:", fn, " res ", outcome.body);
  jsonResponse = outcome.body;
  std::string error;
  // An ack matches neither branch: its body is kept unparsed.
  if (fn == "getTop10") {
    auto parsed = ranking::ParseTop10(outcome.body, &error);
    if (!parsed) return fail(error);
    // The callback gets a pointer to this member, which the next top-10 answer overwrites; copy
    // what must last.
    top10Data = std::move(*parsed);
    if (top10Result) top10Result(&top10Data);
  } else if (fn == "getUserProfile") {
    auto parsed = ranking::ParseUserProfile(outcome.body, &error);
    if (!parsed) return fail(error);
    userTop7Data = std::move(*parsed);
    if (userResult) userResult(&userTop7Data);
  }
  responseIsReady = true;
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::RankingApiClient, "RankingApiClient",
                          r.Field("timeoutSeconds", &game::RankingApiClient::timeoutSeconds);
                          r.Field("maxResponseBytes", &game::RankingApiClient::maxResponseBytes);)
