#pragma once
// Requests per second per client address, as a token bucket: each address may send a burst
// of `rate` requests, then `rate` a second. The clock is given, so that tests step it.
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

class RateLimiter {
 public:
  using Clock = std::function<double()>;  // seconds, never going back

  // rate <= 0 lets everything through.
  RateLimiter(double rate, Clock clock);

  // Whether a request from `address` may be served now (and, if so, counts it).
  bool Allow(const std::string& address);

  // The monotonic clock of the process, in seconds.
  static double SteadySeconds();

 private:
  struct Bucket {
    double tokens;
    double at;
  };
  double _rate;
  Clock _clock;
  std::mutex _mutex;
  std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace scores
