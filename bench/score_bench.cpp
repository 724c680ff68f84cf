// The score service under load, on loopback only: the real score-server executable over a
// temporary database (SQLite, and PostgreSQL when one can be started here), N client threads,
// each with its own connection, submitting scores and reading the top 10 and profiles. Prints
// requests per second and the p50/p99 latency per backend, then checks every user's best score
// and the top 10 against the bench's own ledger of acknowledged submissions. A second load is
// cut short by SIGKILL to the server, which is started again on the same database and checked
// the same way. Exits with 1 on a lost score, a wrong answer or a request the live server
// failed to answer.
//
//   bench_score_bench [--clients N] [--requests PER_CLIENT] [--users N] [--keep-alive]
//                     [--backend sqlite|postgresql|all] [--server PATH]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BuildPaths.h"
#include "PostgresInstance.h"
#include "ScoreServerProcess.h"
#include "game/ranking/RankingWire.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int clients = 8;
  int requests = 400;  // per client and load
  int users = 200;
  bool keepAlive = false;
  std::string backend = "all";
  std::string server = GAME_BUILD_DIR "/score-server";
};

// What the bench knows of each user: the best score the server acknowledged, and the scores
// sent without an answer (the server may or may not have kept those).
struct UserLedger {
  std::atomic<std::int64_t> acknowledged{0};
  std::atomic<bool> sent{false};
  std::mutex mutex;
  std::vector<std::int64_t> unanswered;
};

std::string _Id(int user) { return "u" + std::to_string(user); }
std::string _Name(int user) {
  static const char* const kNames[] = {"Player ", "Jugadora ", "\xC3\x91" "and\xC3\xBA ", "Snow \xE2\x98\x83 "};
  return kNames[user % 4] + std::to_string(user);
}

// A score as the server wrote it; -1 for anything that is not a whole number from 0 up.
std::int64_t _Score(const std::string& text) {
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  return text.empty() || *end != '\0' || v < 0 ? -1 : v;
}

struct LoadResult {
  long answered = 0, failed = 0, wrong = 0;
  long cutOff = 0;  // sent before the kill, no answer
  double seconds = 0;
  std::vector<double> latencies;  // milliseconds, of the answered requests
};

class Ledger {
 public:
  explicit Ledger(int users) : _users(static_cast<std::size_t>(users)) {}
  UserLedger& operator[](int user) { return _users[static_cast<std::size_t>(user)]; }
  int size() const { return static_cast<int>(_users.size()); }
  // A score no other submission of the run has, so that the expected ranking has no ties: at
  // random, or above every score so far, when each acknowledgement must be a new best.
  std::int64_t NextScore(std::mt19937& rng, bool rising) {
    const std::int64_t unique = _next.fetch_add(1);
    const std::int64_t step = std::int64_t(1) << 24;
    return rising ? 100001 * step + unique : std::int64_t(rng() % 100000 + 1) * step + unique;
  }

 private:
  std::vector<UserLedger> _users;
  std::atomic<std::int64_t> _next{0};
};

// One client thread: `requests` calls over its own connection, of which 60% submit a score
// with getUserProfile, 30% with getTop10 and 10% read the profile (score 0 never raises a best).
// Every answer is checked against what was acknowledged before the call was sent. Under a
// coming kill (`cut`) every score is a new best, so that any acknowledgement not on disk shows.
void _Client(int port, const Options& options, Ledger& ledger, unsigned seed, const std::atomic<bool>& stop,
             bool cut, const std::function<void()>& onAcknowledged, LoadResult& out) {
  std::mt19937 rng(seed);
  auto client = scoretest::NewClient(port, options.keepAlive);
  for (int i = 0; i < options.requests && !stop; ++i) {
    const int user = static_cast<int>(rng() % static_cast<unsigned>(ledger.size()));
    const unsigned kind = rng() % 10;
    const bool top = kind >= 6 && kind < 9;
    const std::int64_t score = kind == 9 ? 0 : ledger.NextScore(rng, cut);
    UserLedger& entry = ledger[user];
    entry.sent = true;
    const std::int64_t before = entry.acknowledged;
    const auto t0 = Clock::now();
    const scoretest::Reply reply =
        scoretest::Post(*client, scoretest::UserBody(top ? "getTop10" : "getUserProfile", _Id(user), _Name(user), score));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (reply.status != 200) {
      if (stop) {
        ++out.cutOff;
      } else if (++out.failed <= 3) {
        std::fprintf(stderr, "score_bench: HTTP %d: %s\n", reply.status, reply.body.c_str());
      }
      std::lock_guard lock(entry.mutex);
      if (score > 0) entry.unanswered.push_back(score);
      continue;
    }
    ++out.answered;
    out.latencies.push_back(ms);
    if (score > 0) {
      std::int64_t seen = entry.acknowledged;
      while (seen < score && !entry.acknowledged.compare_exchange_weak(seen, score)) {
      }
      onAcknowledged();
    }
    std::string error;
    const std::int64_t atLeast = std::max(before, score);
    if (top) {
      auto list = game::ranking::ParseTop10(reply.body, &error);
      bool ok = list && list->users.size() <= 10 && !list->users.empty();
      // Every submitted score is unique; only users seen so far through a read alone tie, at 0.
      for (std::size_t k = 0; ok && k < list->users.size(); ++k) {
        const std::int64_t here = _Score(list->users[k].userScore);
        ok = here >= 0 && list->users[k].userPosition == int(k) + 1 &&
             (k == 0 || here < _Score(list->users[k - 1].userScore) ||
              (here == 0 && list->users[k - 1].userScore == "0"));
      }
      if (!ok && ++out.wrong <= 3) std::fprintf(stderr, "score_bench: a wrong top 10: %s\n", reply.body.c_str());
    } else {
      auto profile = game::ranking::ParseUserProfile(reply.body, &error);
      if ((!profile || profile->userId != _Id(user) || profile->userName != _Name(user) ||
           _Score(profile->userScore) < atLeast) &&
          ++out.wrong <= 3)
        std::fprintf(stderr, "score_bench: a wrong profile for %s, acknowledged %lld: %s\n", _Id(user).c_str(),
                     static_cast<long long>(atLeast), reply.body.c_str());
    }
  }
}

// `options.clients` threads against the server at `port`. With `killAfter` > 0 the server is
// killed with SIGKILL once that many submissions are acknowledged, and the clients stop.
LoadResult _Load(scoretest::ScoreServerProcess& server, const Options& options, Ledger& ledger, unsigned seed,
                 long killAfter) {
  std::atomic<bool> stop = false;
  std::atomic<long> acknowledged = 0;
  std::mutex mutex;
  std::condition_variable changed;
  int finished = 0;
  const auto onAcknowledged = [&] {
    if (++acknowledged == killAfter) {
      std::lock_guard lock(mutex);
      changed.notify_all();
    }
  };
  std::vector<LoadResult> results(static_cast<std::size_t>(options.clients));
  std::vector<std::thread> threads;
  const auto t0 = Clock::now();
  for (int c = 0; c < options.clients; ++c)
    threads.emplace_back([&, c] {
      _Client(server.Port(), options, ledger, seed + unsigned(c), stop, killAfter > 0, onAcknowledged, results[std::size_t(c)]);
      std::lock_guard lock(mutex);
      ++finished;
      changed.notify_all();
    });
  if (killAfter > 0) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return acknowledged >= killAfter || finished == options.clients; });
    // Calls already sent are cut off by the kill; none is started after it.
    stop = true;
    server.Kill();
  }
  for (std::thread& t : threads) t.join();
  LoadResult total;
  total.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  for (LoadResult& r : results) {
    total.answered += r.answered;
    total.failed += r.failed;
    total.cutOff += r.cutOff;
    total.wrong += r.wrong;
    total.latencies.insert(total.latencies.end(), r.latencies.begin(), r.latencies.end());
  }
  std::sort(total.latencies.begin(), total.latencies.end());
  return total;
}

double _Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * double(sorted.size())))];
}

struct Check {
  long users = 0, lost = 0, wrong = 0, unanswered = 0;
  bool topRight = false;
};

// Asks the server for every user the load touched and for the top 10, and compares with the
// ledger: a best below the acknowledged one is a lost score; one above it must be a score that
// was sent without an answer. The top 10 and every position must follow from those bests.
Check _Verify(int port, Ledger& ledger) {
  Check check;
  auto client = scoretest::NewClient(port);
  std::map<int, std::int64_t> best;
  std::map<int, std::int64_t> position;
  for (int user = 0; user < ledger.size(); ++user) {
    UserLedger& entry = ledger[user];
    if (!entry.sent) continue;
    ++check.users;
    const scoretest::Reply reply = scoretest::Post(*client, scoretest::UserBody("getUserProfile", _Id(user), _Name(user), 0));
    std::string error;
    auto profile = reply.status == 200 ? game::ranking::ParseUserProfile(reply.body, &error) : std::nullopt;
    if (!profile) {
      ++check.unanswered;
      continue;
    }
    const std::int64_t stored = _Score(profile->userScore);
    const std::int64_t acknowledged = entry.acknowledged;
    if (stored < acknowledged) {
      if (++check.lost <= 5)
        std::printf("  lost: %s acknowledged %lld, the server has %lld\n", _Id(user).c_str(),
                    static_cast<long long>(acknowledged), static_cast<long long>(stored));
    } else if (stored > acknowledged &&
               std::find(entry.unanswered.begin(), entry.unanswered.end(), stored) == entry.unanswered.end()) {
      if (++check.wrong <= 5)
        std::printf("  wrong: %s has %lld, which was never sent\n", _Id(user).c_str(), static_cast<long long>(stored));
    }
    // The ranking the server owes: a lost score counts where it should have been.
    best[user] = std::max(stored, acknowledged);
    position[user] = profile->userPosition;
  }
  std::vector<std::pair<std::int64_t, int>> ranking;
  for (const auto& [user, score] : best) ranking.push_back({score, user});
  std::sort(ranking.begin(), ranking.end(), std::greater<>());
  for (std::size_t k = 0; k < ranking.size(); ++k)
    if (ranking[k].first > 0 && position[ranking[k].second] != std::int64_t(k) + 1) ++check.wrong;

  if (ranking.empty()) return check;
  const int asker = ranking.back().second;
  const scoretest::Reply reply = scoretest::Post(*client, scoretest::UserBody("getTop10", _Id(asker), _Name(asker), 0));
  std::string error;
  auto top = reply.status == 200 ? game::ranking::ParseTop10(reply.body, &error) : std::nullopt;
  if (!top) {
    ++check.unanswered;
    return check;
  }
  std::vector<std::string> expected, answered;
  for (std::size_t k = 0; k < std::min<std::size_t>(10, ranking.size()); ++k)
    expected.push_back(_Id(ranking[k].second) + "/" + _Name(ranking[k].second) + ":" +
                       std::to_string(ranking[k].first) + "#" + std::to_string(k + 1));
  for (const auto& u : top->users)
    answered.push_back(u.userId + "/" + u.userName + ":" + u.userScore + "#" + std::to_string(u.userPosition));
  check.topRight = expected == answered;
  return check;
}

void _PrintLoad(const char* what, const LoadResult& r) {
  std::printf("  %s: %ld requests in %.2f s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, %ld failed, %ld wrong\n", what,
              r.answered, r.seconds, r.seconds > 0 ? double(r.answered) / r.seconds : 0.0,
              _Percentile(r.latencies, 0.50), _Percentile(r.latencies, 0.99), r.failed, r.wrong);
}

bool _PrintCheck(const char* what, const Check& c, long& lost) {
  lost += c.lost;
  std::printf("  %s: %ld users, lost scores: %ld, wrong: %ld, unanswered: %ld, top 10 %s\n", what, c.users, c.lost,
              c.wrong, c.unanswered, c.topRight ? "exactly right" : "WRONG");
  return c.lost == 0 && c.wrong == 0 && c.unanswered == 0 && c.topRight;
}

// One backend: a load, its check, a load cut by SIGKILL, a restart and its check.
bool _Run(const std::string& label, const std::string& database, const Options& options,
          const test_support::TempFolder& folder, long& lost) {
  std::printf("%s: %d clients x %d requests, %d users, keep-alive %s\n", label.c_str(), options.clients,
              options.requests, options.users, options.keepAlive ? "on" : "off");
  std::fflush(stdout);
  scoretest::ScoreServerProcess server(options.server, folder / "server.log");
  std::string error;
  if (!server.Start(database, &error)) {
    std::printf("  cannot start the server: %s\n", error.c_str());
    return false;
  }
  Ledger ledger(options.users);
  const LoadResult load = _Load(server, options, ledger, 1000, 0);
  _PrintLoad("load", load);
  bool ok = load.failed == 0 && load.wrong == 0;
  ok = _PrintCheck("check", _Verify(server.Port(), ledger), lost) && ok;

  const long planned = long(options.clients) * options.requests;
  const LoadResult cut = _Load(server, options, ledger, 2000, planned / 2);
  std::printf("  SIGKILL after %ld of %ld planned requests answered (%ld cut off, %ld failed before)\n", cut.answered,
              planned, cut.cutOff, cut.failed);
  if (!server.Start(database, &error)) {
    std::printf("  cannot restart the server: %s\n", error.c_str());
    return false;
  }
  ok = cut.wrong == 0 && cut.failed == 0 && ok;
  ok = _PrintCheck("after restart", _Verify(server.Port(), ledger), lost) && ok;
  server.Stop();
  std::fflush(stdout);
  return ok;
}

bool _Int(const char* text, int low, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < low || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--keep-alive") options.keepAlive = true;
    else if (a == "--clients" && hasValue && _Int(argv[i + 1], 1, options.clients)) ++i;
    else if (a == "--requests" && hasValue && _Int(argv[i + 1], 10, options.requests)) ++i;
    else if (a == "--users" && hasValue && _Int(argv[i + 1], 20, options.users)) ++i;
    else if (a == "--backend" && hasValue) options.backend = argv[++i];
    else if (a == "--server" && hasValue) options.server = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: bench_score_bench [--clients N] [--requests PER_CLIENT (10 up)] [--users N (20 up)]\n"
                   "                         [--keep-alive] [--backend sqlite|postgresql|all] [--server PATH]\n");
      return 2;
    }
  }
  if (options.backend != "sqlite" && options.backend != "postgresql" && options.backend != "all") {
    std::fprintf(stderr, "bench_score_bench: --backend is sqlite, postgresql or all, not '%s'\n",
                 options.backend.c_str());
    return 2;
  }
  // A refused or reset connection must come back as a failed call, not end the bench.
  std::signal(SIGPIPE, SIG_IGN);

  bool ok = true;
  long lost = 0;
  if (options.backend != "postgresql") {
    test_support::TempFolder folder("score_bench");
    ok = _Run("SQLite", folder / "scores.sqlite", options, folder, lost) && ok;
  }
  if (options.backend != "sqlite") {
    pgtest::PostgresInstance postgres;
    if (!postgres.Available()) {
      std::printf("PostgreSQL: skipped, %s\n", postgres.Why().c_str());
      if (options.backend == "postgresql") ok = false;
    } else {
      test_support::TempFolder folder("score_bench");
      ok = _Run("PostgreSQL", postgres.Url(), options, folder, lost) && ok;
    }
  }
  std::printf("lost scores: %ld\n", lost);
  if (!ok) std::printf("score_bench: FAILED\n");
  return ok ? 0 : 1;
}
