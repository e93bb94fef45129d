// The height profile of a cash note's flight: keys of (progress, height) joined by straight
// lines, flat before the first key and after the last. Content gives the keys.
#pragma once

#include <utility>
#include <vector>

namespace fairground {

struct FlightCurve {
  std::vector<std::pair<float, float>> keys;  // by increasing progress

  float Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      const auto& [t1, v1] = keys[i];
      if (t > t1) continue;
      const auto& [t0, v0] = keys[i - 1];
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
    return keys.back().second;
  }
};

}  // namespace fairground
