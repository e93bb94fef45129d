// Movement axes from a keyboard, a gamepad or a script, which the on-screen joystick adds to
// what the finger gives it. The desktop front end and the headless runner write them; whether
// the window has focus is kept here too (no input is acted on while it has not).
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace engine {

class InputAxes final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Tweens;
  explicit InputAxes(Engine&) {}
  void Step(float) override {}

  // Each axis in -1..1.
  Vec2 axes() const { return focused_ ? axes_ : Vec2{}; }
  void SetAxes(Vec2 a) { axes_ = {Clamp(a.x, -1, 1), Clamp(a.y, -1, 1)}; }
  bool focused() const { return focused_; }
  void SetFocused(bool f) { focused_ = f; }

 private:
  Vec2 axes_{};
  bool focused_ = true;
};

}  // namespace engine
