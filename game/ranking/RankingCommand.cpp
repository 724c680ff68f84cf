/*
 * Runs one score service call from the command line and prints the result as JSON lines. It parses
 * the arguments, applies the settings, builds a runtime with the content installed and starts the
 * call on RankingApiClient. Then it polls the network and steps frames until an answer or the time
 * limit. Exit code 2 means bad arguments, 1 a later failure and 0 success.
 */
#include "game/ranking/RankingCommand.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Settings.h"
#include "game/ranking/RankingApiClient.h"
#include "game/ranking/RankingSettings.h"
#include "game/ranking/RankingWire.h"

namespace game {

namespace {

// This is longer than the client's default timeout of 10 s, so with that default a stalled
// transfer ends as a reported failure before the guard.
constexpr auto kWallClockGuard = std::chrono::seconds(15);

struct CommandLine {
  std::string call;
  std::string endpoint, userId, userName, settingsFile, caFile;
  std::string score = "0";
  // These tell an option given as empty from one left out: only the latter falls back to the
  // settings.
  bool hasUserId = false, hasUserName = false;
};

bool _Parse(int argc, char** argv, CommandLine& out, std::string& error) {
  if (argc < 3) return error = "ranking needs a call: top10, profile or ack", false;
  out.call = argv[2];
  if (out.call != "top10" && out.call != "profile" && out.call != "ack")
    return error = "unknown ranking call '" + out.call + "' (top10, profile or ack)", false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // Options come in pairs. For "game ranking top10 --score" argc is 4, so at i = 3 no value is
    // left and parsing fails.
    if (i + 1 >= argc) return error = a + " needs a value", false;
    const std::string v = argv[++i];
    if (a == "--ranking-endpoint") out.endpoint = v;
    else if (a == "--user-id") out.userId = v, out.hasUserId = true;
    else if (a == "--user-name") out.userName = v, out.hasUserName = true;
    else if (a == "--score") out.score = v;
    else if (a == "--settings") out.settingsFile = v;
    else if (a == "--ranking-ca") out.caFile = v;
    else return error = "unknown ranking option '" + a + "'", false;
  }
  return true;
}

std::string _Line(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

int RunRankingCommand(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!_Parse(argc, argv, line, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 2;
  }
  engine::Settings file;
  file.Load(line.settingsFile.empty() ? engine::Settings::DefaultPath() : line.settingsFile);
  // The override must be in place before ConfigureRanking is handed the settings.
  if (!line.caFile.empty()) file.Set("ranking.caFile", line.caFile);
  ConfigureRanking(file, line.endpoint);
  const RankingSettings& settings = RankingSettings::Current();

  UserTop10Data user;
  user.userId = line.hasUserId ? line.userId : settings.userId;
  user.userName = line.hasUserName ? line.userName : settings.userName;
  user.userScore = line.score;

  engine::Runtime rt;
  engine::Content::Install(rt);
  // The client can be built from a template, so the content has to be installed first.
  RankingApiClient* client = RankingApiClient::instance();
  if (!client) {
    std::fprintf(stderr, "game: the score service client could not be created\n");
    return 1;
  }

  bool done = false, ok = false;
  std::string output;
  if (line.call == "top10") {
    // The callback writes to locals by reference; it runs from the loop below, while they are
    // alive. The client has no call in flight yet, so this one is accepted.
    client->GetTop10(user, [&](const Top10Data* top) {
      done = true;
      ok = top != nullptr;
      if (top)
        for (const UserTop10Data& u : top->users) output += _Line(ranking::ToJson(u)) + "\n";
    });
  } else if (line.call == "profile") {
    client->GetUserProfile(user, [&](const UserTop10Data* profile) {
      done = true;
      ok = profile != nullptr;
      if (profile) output = _Line(ranking::ToJson(*profile)) + "\n";
    });
  } else {
    client->CheckServer();
  }

  // The wait for network activity inside Poll paces the loop; frames are cheap without a window.
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  while (std::chrono::steady_clock::now() - start < kWallClockGuard) {
    // An ack has no callback, so its end is read from the client's flag.
    if (line.call == "ack") done = client->responseIsReady;
    if (done) break;
    engine::HttpClient::Shared().Poll(10);
    const auto now = std::chrono::steady_clock::now();
    // The step resumes the waiting routine and is given the real time since the last frame.
    rt.Step(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  if (line.call == "ack") {
    // A failed call leaves statusCode at -1, so 0 marks an answer that arrived.
    ok = done && client->response.statusCode == 0;
    if (ok) output = _Line({{"statusCode", client->response.statusCode}, {"message", client->response.message},
                            {"body", client->jsonResponse}}) + "\n";
  }

  if (!done) {
    std::fprintf(stderr, "game: no answer from the score service within %lld s\n",
                 static_cast<long long>(kWallClockGuard.count()));
    return 1;
  }
  if (!ok) {
    std::fprintf(stderr, "game: ranking %s failed: %s\n", line.call.c_str(), client->response.message.c_str());
    return 1;
  }
  std::cout << output << std::flush;
  return 0;
}

}  // namespace game
