#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

int Clock::BeginFrame(double unscaledSeconds) {
  double raw = std::clamp(unscaledSeconds, 0.0, static_cast<double>(kMaxDeltaTime));
  unscaledDeltaTime_ = static_cast<float>(raw);
  deltaTime_ = static_cast<float>(raw * timeScale_);
  unscaledTime_ += raw;
  time_ += raw * timeScale_;
  ++frameCount_;
  fixedAccumulator_ += raw * timeScale_;
  // A hair of tolerance keeps 1/60 s frames from drifting a step late through rounding.
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  return steps;
}

void Clock::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += fixedDeltaTime_;
}

void Clock::EndFixedStep() { inFixedStep_ = false; }

}  // namespace engine
