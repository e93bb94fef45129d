// The base of the widgets a player operates (buttons, toggles, sliders): the interactable flag,
// the pressed state the front end shows, and the rule for when taps count. A selectable catches
// touches only through a Graphic on its object or a child (its own Image, usually).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;

  // Takes taps now: interactable, active and enabled, and no canvas group above forbids it.
  // A widget that does not take taps still swallows them. O(depth).
  bool IsInteractable() const;
  // Held down by a pointer that went down while it took taps.
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override { pressed_ = false; }

 protected:
  Selectable() = default;
  // The settings and listeners of the derived class are copied; a copy is not pressed.
  Selectable(const Selectable& other)
      : Component(other), PointerHandler(other), interactable(other.interactable) {}

 private:
  bool pressed_ = false;
};

}  // namespace engine
