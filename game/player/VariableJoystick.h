// The on-screen joystick: a press anywhere on the free part of the screen starts a drag. The
// touch area's first child is the joystick's base, which moves to where the finger came down; the
// base's first child is the knob, which follows the finger within the handle range. The drag
// gives the two movement axes. Keyboard, gamepad and scripted axes (engine::InputAxes) are added on top.
// Let go, the base goes back to its resting place as a smaller, fainter hint (restScale,
// restAlpha), so that it covers little of the park; under the finger it is shown whole.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"
#include "game/core/ContentFields.h"

namespace engine {
class RectTransform;
}

namespace fairground {

class VariableJoystick : public engine::Component, public engine::PointerHandler {
 public:
  // Canvas units (reference pixels) of drag that give a full deflection.
  float handleRange = 150;
  // Deflections below this fraction read as none.
  float deadZone = 0;
  // The base's size and opacity at rest, as fractions of how it is shown while held.
  float restScale = 1;
  float restAlpha = 1;
  // What content sets from player.json "joystick".
  static ContentFieldList<VariableJoystick> ContentFields() {
    static constexpr ContentField<VariableJoystick> kFields[] = {
        {"handleRange", &VariableJoystick::handleRange},
        {"deadZone", &VariableJoystick::deadZone},
        {"restScale", &VariableJoystick::restScale},
        {"restAlpha", &VariableJoystick::restAlpha}};
    return kFields;
  }

  // Each in -1..1: the finger's drag plus the other input devices, clamped.
  float Horizontal() const;
  float Vertical() const;
  // The finger's part alone.
  engine::Vec2 dragInput() const { return input_; }
  bool pressed() const { return pressed_; }
  // Where the knob sits on its base, in canvas units (0 at rest).
  engine::Vec2 knobOffset() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

 private:
  engine::RectTransform* Base() const;
  engine::RectTransform* Knob() const;
  void PlaceBase(engine::Vec2 canvasPoint, engine::Vec2 canvasSize);
  void PlaceKnob(engine::Vec2 offset);
  // The base's resting look (smaller, fainter) or its full one under the finger.
  void ShowAtRest(bool atRest);
  void Release();
  engine::Vec2 OtherAxes() const;

  engine::Vec2 input_{};
  engine::Vec2 origin_{};
  engine::Vec2 restPosition_{};
  bool pressed_ = false;
};

}  // namespace fairground
