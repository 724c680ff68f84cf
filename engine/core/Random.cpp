/*
 * Draws repeatable pseudo-random numbers: Seed fills the two state words, NextU32 advances them
 * and the other draws are built on it.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  _seed = seed;
  uint64_t x = seed;
  _s[0] = SplitMix(x);
  _s[1] = SplitMix(x);
}

uint32_t Random::NextU32() {
  // xorshift128+
  uint64_t s1 = _s[0];
  const uint64_t s0 = _s[1];
  _s[0] = s0;
  s1 ^= s1 << 23;
  _s[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<uint32_t>((_s[1] + s0) >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without a draw, so the generator state stays put.
  if (minInclusive >= maxExclusive) return minInclusive;
  // Widened first, as the span can exceed int: from INT_MIN to INT_MAX it is 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(NextU32() % span));
}

// Divides by the largest 32-bit value, so 1 itself can come out.
float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
