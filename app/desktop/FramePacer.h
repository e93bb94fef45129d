// Keeps a loop without vsync at the display's rate instead of spinning a core: after each frame
// the loop sleeps for what is left of the display's frame interval. With vsync on, the swap waits
// for the display instead and the pacer is not used.
#pragma once

namespace fairground::desktop {

class FramePacer {
 public:
  // `displayHz` is the display's refresh rate; 0 or less (unknown) paces at 60.
  explicit FramePacer(int displayHz);

  // Whole milliseconds to sleep after a frame that began at `frameStart` when it is now `now`
  // (both in seconds): what is left of the interval, rounded down so the pacer never makes a
  // frame late; 0 once the frame took its interval or more.
  int SleepMs(double frameStart, double now) const;
  double intervalSeconds() const { return interval_; }

 private:
  double interval_;
};

}  // namespace fairground::desktop
