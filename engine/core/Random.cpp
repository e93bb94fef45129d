/*
 * Advances one 64-bit state by a multiply and an add and scrambles the old value into 32 bits;
 * every integer or float draw moves that shared sequence on.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the difference of two ints can overflow an int.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  std::uint32_t limit = (0u - span) % span;
  std::uint32_t r;
  // For a span of 10 the limit is 6: draws 0 to 5 are repeated, leaving 4294967290 values, a
  // multiple of 10.
  do {
    r = NextU32();
  } while (r < limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
  constexpr double kMax24 = 16777215.0;
  return static_cast<float>((NextU32() >> 8) / kMax24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
