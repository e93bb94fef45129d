// The game clock: scaled frame time capped at a third of a second, unscaled time, the time
// scale, the fixed physics step and the frame count. Inside fixed steps the frame time reads as
// the fixed step, so per-frame work done there advances once per physics step.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
  static constexpr float kDefaultFixedStep = 0.02f;

  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
  std::uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Engine side: start a frame of `unscaledSeconds`; returns the number of fixed steps due.
  int BeginFrame(double unscaledSeconds);
  void BeginFixedStep();
  void EndFixedStep();

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = kDefaultFixedStep;
  float timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
