// The one seedable random source. Integer ranges exclude the upper bound, float ranges include
// it. The generator (PCG32) is our own so that a seed gives the same park on every platform.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5EEDu) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max], both ends included.
  float Range(float minInclusive, float maxInclusive);
  // [0, 1], both ends included.
  float Value();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
