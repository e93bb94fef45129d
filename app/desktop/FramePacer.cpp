/*
 * Turns the display's rate into a sleep: at 60 Hz a 10 ms frame leaves 6.67 ms, slept as 6.
 */
#include "app/desktop/FramePacer.h"

#include <cmath>

namespace fairground::desktop {

FramePacer::FramePacer(int displayHz) : interval_(1.0 / (displayHz > 0 ? displayHz : 60)) {}

int FramePacer::SleepMs(double frameStart, double now) const {
  const double left = interval_ - (now - frameStart);
  return left > 0 ? static_cast<int>(std::floor(left * 1000)) : 0;
}

}  // namespace fairground::desktop
