// A toggle: an on/off switch (sound, vibration). A tap flips it while it takes taps; listeners
// hear the new state. No groups: each toggle stands alone.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable {
 public:
  Toggle() = default;
  explicit Toggle(bool on) : isOn_(on) {}

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Tells the listeners only when the state changes.
  void SetIsOn(bool on);
  // For loading saved settings without echoing them back.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A tap: flips the state if the toggle takes taps now. Returns whether it flipped.
  bool Click();

  void OnPointerClick(const PointerEvent&) override { Click(); }

 private:
  bool isOn_ = false;
};

}  // namespace engine
