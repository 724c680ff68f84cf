#pragma once
// The engine's one random generator (seedable, so replays repeat exactly).
// Draw rules the game relies on: an integer draw in [a, b) never returns b and returns a
// when a >= b; a float draw in [a, b] may return either end.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5EED) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t seed() const { return _seed; }
  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1]
  uint32_t NextU32();

 private:
  uint64_t _seed = 0;
  uint64_t _s[2] = {0, 0};
};

}  // namespace engine
