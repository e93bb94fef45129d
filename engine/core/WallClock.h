// Wall-clock date and time behind an interface, so that tests and the headless runner can set
// and move it (quit times, returning-player bonuses).
#pragma once

#include <chrono>
#include <string>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual WallTime Now() const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  WallTime Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that stands still until told to move.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(WallTime start = WallTime{std::chrono::seconds{1'800'000'000}})
      : now_(start) {}
  WallTime Now() const override { return now_; }
  void Set(WallTime t) { now_ = t; }
  void Advance(double seconds) {
    now_ += std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
  }

 private:
  WallTime now_;
};

}  // namespace engine
