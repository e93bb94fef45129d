/*
 * Keeps a list of open SDL controllers and turns their state into one walking direction. OpenAll
 * and the device events fill and empty the list; Stick and Rumble walk it, and the destructor
 * closes what is left.
 */
#include "app/desktop/Gamepads.h"

#include <algorithm>

namespace fairground::desktop {

namespace {
constexpr float kStickDeadZone = 0.2f;

float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  // SDL's range is -32768 to 32767, so full negative comes out a hair past -1; ApplyDeadZone caps
  // the length.
  return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}
}  // namespace

// With a dead zone of 0.2, a stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so (0.5, 0); the
// direction is kept.
engine::Vec2 ApplyDeadZone(engine::Vec2 stick, float deadZone) {
  const float length = stick.Length();
  // The second test guards the division below when the dead zone is 0 and the stick rests.
  if (length <= deadZone || length <= 0) return {};
  const float stretched = std::min(1.0f, (length - deadZone) / (1 - deadZone));
  return stick * (stretched / length);
}

Gamepads::~Gamepads() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

void Gamepads::OpenAll() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* p = SDL_GameControllerOpen(i)) pads_.push_back(p);
  }
}

void Gamepads::HandleEvent(const SDL_Event& event) {
  // For an added pad `which` is a device index; for a removed one it is an instance id, hence the
  // different lookups.
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // Already open when OpenAll saw it first: SDL reports those too.
    SDL_Joystick* joy =
        SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(event.cdevice.which));
    if (joy) return;
    if (SDL_GameController* p = SDL_GameControllerOpen(event.cdevice.which)) pads_.push_back(p);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    std::erase_if(pads_, [&](SDL_GameController* p) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != event.cdevice.which)
        return false;
      SDL_GameControllerClose(p);
      return true;
    });
  }
}

engine::Vec2 Gamepads::Stick() const {
  engine::Vec2 best;
  for (SDL_GameController* p : pads_) {
    // SDL's y axis grows downwards, so it is negated.
    engine::Vec2 s = ApplyDeadZone(
        {AxisValue(p, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(p, SDL_CONTROLLER_AXIS_LEFTY)},
        kStickDeadZone);
    auto button = [p](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(p, b) ? 1.0f : 0.0f;
    };
    const engine::Vec2 pad{
        button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
        button(SDL_CONTROLLER_BUTTON_DPAD_UP) - button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
    if (pad.SqrLength() > s.SqrLength()) s = pad;
    if (s.SqrLength() > best.SqrLength()) best = s;
  }
  return best;
}

void Gamepads::Rumble(float low, float high, int milliseconds) const {
  auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  for (SDL_GameController* p : pads_)
    SDL_GameControllerRumble(p, motor(low), motor(high), static_cast<Uint32>(milliseconds));
}

}  // namespace fairground::desktop
