/*
 * Turns SDL events into presses for the pointer router and, through UpdateAxes, keys and stick
 * into movement axes. The mouse is pointer 0 and fingers are numbered from 1 by their slot in
 * fingers_. A press begins only with focus and off the overlay UI; its moves and release are
 * followed wherever they go, unless CancelPresses forgets it first. Events that are neither
 * window, mouse nor touch go to the gamepads.
 */
#include "app/desktop/DesktopInput.h"

#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"

namespace fairground::desktop {

namespace {
constexpr std::int64_t kFreeSlot = -1;
}

DesktopInput::DesktopInput(engine::Engine& engine, Gamepads& pads)
    : engine_(engine), pads_(pads), router_(engine) {}

// Gives a finger the same id from touch to lift, reusing the lowest free slot. With A and B down
// as 1 and 2, lifting A and touching with C makes C 1 while B stays 2. Without `create`, an
// unknown finger gives -1.
int DesktopInput::PointerIdForFinger(SDL_FingerID finger, bool create) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return static_cast<int>(i) + 1;
  if (!create) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == kFreeSlot) {
      fingers_[i] = finger;
      return static_cast<int>(i) + 1;
    }
  fingers_.push_back(finger);
  return static_cast<int>(fingers_.size());
}

// The slot is marked free, not erased: erasing would shift the ids of the fingers still down.
void DesktopInput::ReleaseFinger(SDL_FingerID finger) {
  for (auto& f : fingers_)
    if (f == finger) f = kFreeSlot;
}

// Forgetting the mouse and fingers here makes their later moves and releases fall through, so a
// cancelled press cannot end as a click.
void DesktopInput::CancelPresses() {
  router_.CancelAll();
  mouseDown_ = false;
  fingers_.clear();
}

void DesktopInput::HandleEvent(const SDL_Event& e, const Surface& surface, bool uiHasPointer) {
  const engine::Vec2 screen = surface.uiScreenSize();
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      // A phone may send the app away with no focus event first: a held finger lets go.
      CancelPresses();
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused_ = false;
        engine_.GetSystem<engine::InputAxes>().SetFocused(false);
        CancelPresses();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused_ = true;
        engine_.GetSystem<engine::InputAxes>().SetFocused(true);
      }
      return;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as touch events; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (!focused_ || uiHasPointer) return;
      mouseDown_ = true;
      router_.PointerDown(
          surface.WindowToUi({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
          screen, 0);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      router_.PointerMove(
          surface.WindowToUi({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}),
          screen, 0);
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        return;
      mouseDown_ = false;
      router_.PointerUp(
          surface.WindowToUi({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
          screen, 0);
      return;
    case SDL_FINGERDOWN: {
      if (!focused_ || uiHasPointer) return;
      const int id = PointerIdForFinger(e.tfinger.fingerId, true);
      router_.PointerDown(surface.TouchToUi({e.tfinger.x, e.tfinger.y}), screen, id);
      return;
    }
    case SDL_FINGERMOTION: {
      // Looked up without creating: a finger whose touch was refused or cancelled must not start a
      // press by moving.
      const int id = PointerIdForFinger(e.tfinger.fingerId, false);
      if (id > 0) router_.PointerMove(surface.TouchToUi({e.tfinger.x, e.tfinger.y}), screen, id);
      return;
    }
    case SDL_FINGERUP: {
      const int id = PointerIdForFinger(e.tfinger.fingerId, false);
      if (id <= 0) return;
      // The id was read above, so the slot can be freed before the router hears of the release.
      ReleaseFinger(e.tfinger.fingerId);
      router_.PointerUp(surface.TouchToUi({e.tfinger.x, e.tfinger.y}), screen, id);
      return;
    }
    default:
      pads_.HandleEvent(e);
      return;
  }
}

void DesktopInput::UpdateAxes(bool blocked) {
  engine::Vec2 axes;
  if (focused_ && !blocked) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    axes = KeyAxes(keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT],
                   keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT],
                   keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP],
                   keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]);
    axes = axes + pads_.Stick();
  }
  // Set even without focus or when blocked: the zero axes stop a direction that was held before.
  engine_.GetSystem<engine::InputAxes>().SetAxes(axes);
}

}  // namespace fairground::desktop
