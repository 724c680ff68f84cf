#include "server/RateLimiter.h"

#include <algorithm>
#include <chrono>

namespace scores {

namespace {
// Past this many addresses the full buckets are dropped: a full bucket is the same as none,
// and a flood of addresses must not grow the table without bound.
constexpr std::size_t kPruneAt = 50000;
}  // namespace

RateLimiter::RateLimiter(double rate, Clock clock) : _rate(rate), _clock(std::move(clock)) {}

double RateLimiter::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool RateLimiter::Allow(const std::string& address) {
  if (_rate <= 0) return true;
  const double now = _clock();
  const double burst = std::max(1.0, _rate);
  std::lock_guard lock(_mutex);
  if (_buckets.size() >= kPruneAt)
    std::erase_if(_buckets, [&](const auto& entry) {
      return entry.second.tokens + (now - entry.second.at) * _rate >= burst;
    });
  auto [it, added] = _buckets.try_emplace(address, Bucket{burst, now});
  Bucket& b = it->second;
  b.tokens = std::min(burst, b.tokens + std::max(0.0, now - b.at) * _rate);
  b.at = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace scores
