// The player's hands on the desktop: mouse and touch presses go to the game's widgets through
// the pointer router (the HUD's full-screen joystick catches drags anywhere), and WASD, the
// arrow keys and a gamepad's left stick become the movement axes the joystick adds to the
// finger's. While the window has no focus nothing is acted on and presses are cancelled.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/desktop/Gamepads.h"
#include "app/desktop/Surface.h"
#include "engine/ui/PointerRouter.h"

namespace engine {
class Engine;
}

namespace fairground::desktop {

class DesktopInput {
 public:
  DesktopInput(engine::Engine& engine, Gamepads& pads);

  // Pointer and focus events. `uiHasPointer`: an overlay (the quit dialog) owns the mouse, so
  // presses do not reach the game; presses already down still end normally.
  void HandleEvent(const SDL_Event& event, const Surface& surface, bool uiHasPointer);
  // Once a frame before the engine steps: keyboard and pad into the axes. `blocked` (an
  // overlay has the keyboard) reads as no keys held.
  void UpdateAxes(bool blocked);
  // Focus lost or the game scene was swapped: every press ends without a click.
  void CancelPresses();

  bool focused() const { return focused_; }
  engine::PointerRouter& router() { return router_; }

 private:
  int PointerIdForFinger(SDL_FingerID finger, bool create);
  void ReleaseFinger(SDL_FingerID finger);

  engine::Engine& engine_;
  Gamepads& pads_;
  engine::PointerRouter router_;
  bool focused_ = true;
  bool mouseDown_ = false;
  // Finger ids map to pointer ids 1.. (0 is the mouse); a slot is reused once its finger lifts.
  std::vector<std::int64_t> fingers_;
};

}  // namespace fairground::desktop
