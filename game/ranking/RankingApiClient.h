#pragma once
// RankingApiClient: the game's side of the online score service. Each call is one JSON POST
// to the configured endpoint naming the remote function; the transfer runs on the engine's
// polled HTTP client from a routine of this component, so nothing blocks the frame.
//
// Every accepted call reaches its own callback exactly once, on a later frame; a failure
// (no endpoint, a refused or broken connection, an HTTP error status, an answer that does
// not parse) reaches it with null. At most one top-10 or profile call is in flight: one made
// meanwhile is dropped without its callback and the call returns false. If the component is
// destroyed first, its transfers are cancelled and their callbacks never run.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Http.h"
#include "game/ranking/RankingRecords.h"

namespace game {

class RankingApiClient : public engine::Component {
  ENGINE_CLASS(RankingApiClient)

 public:
  using Top10Callback = std::function<void(const Top10Data*)>;
  using UserCallback = std::function<void(const UserTop10Data*)>;

  // Searched while the cache is empty; created from "Ranking/RankingApiClient"; survives loads.
  static RankingApiClient* instance();

  // The endpoint; empty until settings or the command line give one.
  static std::string url;

  // Tunables.
  float timeoutSeconds = 10;
  int maxResponseBytes = 4 << 20;

  // Bookkeeping of the last call, for pages and diagnostics.
  bool responseIsReady = false;
  Top10Data top10Data;
  UserTop10Data userTop7Data;  // the last profile received
  ApiResponse response;
  std::string jsonRequest;
  std::string jsonResponse;
  std::string function;
  bool sendingRequest = false;

  bool GetTop10(const UserTop10Data& userTop10Data, Top10Callback result);
  bool GetUserProfile(const UserTop10Data& userTop10Data, UserCallback result);
  // Asks the service whether it is there; the answer is only logged and kept.
  void CheckServer();

  // Deactivation ends the routines, and with them the call in flight.
  void OnDisable() override { sendingRequest = false; }

 private:
  engine::Routine _PostJson(std::string function, nlohmann::ordered_json data, std::string localError, bool gated,
                            Top10Callback top10Result, UserCallback userResult);
  void _Deliver(const std::string& function, const engine::HttpResponse& outcome, const Top10Callback& top10Result,
                const UserCallback& userResult);
};

}  // namespace game
