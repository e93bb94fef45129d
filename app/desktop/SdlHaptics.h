// The game's haptics (a buzz for a finished build, a tap for a cut) as gamepad rumble. Without
// a pad that rumbles nothing happens, as on a phone with haptics switched off.
#pragma once

#include "app/desktop/Gamepads.h"
#include "engine/services/Platform.h"

namespace fairground::desktop {

struct RumblePattern {
  float low;
  float high;
  int milliseconds;
};
RumblePattern RumbleFor(engine::HapticType type);

class SdlHaptics final : public engine::HapticsService {
 public:
  // The pads must outlive this service.
  explicit SdlHaptics(const Gamepads& pads) : pads_(pads) {}
  void Trigger(engine::HapticType type) override;

 private:
  const Gamepads& pads_;
};

}  // namespace fairground::desktop
