// The gamepads plugged in: opened as they arrive, closed as they leave. The input layer reads
// their left sticks and d-pads to walk the avatar, the haptics service rumbles them.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace fairground::desktop {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens the ones already there; needs SDL_INIT_GAMECONTROLLER.
  void OpenAll();
  // SDL_CONTROLLERDEVICEADDED / REMOVED; other events are ignored.
  void HandleEvent(const SDL_Event& event);

  // The strongest deflection of any pad: left stick (with a dead zone) or d-pad, y up.
  engine::Vec2 Stick() const;
  // Rumbles every pad that can; low and high are motor strengths 0..1.
  void Rumble(float low, float high, int milliseconds) const;
  std::size_t count() const { return pads_.size(); }

 private:
  std::vector<SDL_GameController*> pads_;
};

// Radial dead zone for a stick read as -1..1 per axis: inside `deadZone` reads 0, beyond it
// the rest is stretched back to 0..1 so slow walking stays possible; never longer than 1.
engine::Vec2 ApplyDeadZone(engine::Vec2 stick, float deadZone);

}  // namespace fairground::desktop
