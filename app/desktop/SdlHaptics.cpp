/*
 * Turns each haptic type into a low and high motor strength with a duration, and plays it on the
 * gamepads.
 */
#include "app/desktop/SdlHaptics.h"

namespace fairground::desktop {

RumblePattern RumbleFor(engine::HapticType type) {
  switch (type) {
    case engine::HapticType::Success:
      return {0.35f, 0.7f, 140};
    case engine::HapticType::Warning:
      return {0.7f, 0.5f, 220};
    case engine::HapticType::LightImpact:
      return {0.0f, 0.35f, 40};
    case engine::HapticType::MediumImpact:
      // Leaves the switch for the return below, which also serves any value not listed.
      break;
  }
  return {0.45f, 0.45f, 70};
}

void SdlHaptics::Trigger(engine::HapticType type) {
  const RumblePattern p = RumbleFor(type);
  pads_.Rumble(p.low, p.high, p.milliseconds);
}

}  // namespace fairground::desktop
