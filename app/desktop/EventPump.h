// The frame loop's side of SDL's event queue. Every event goes through the app's lifecycle first
// (going to the background, coming back, a phone's low-memory warning reach the game host), then
// to the front end's own handler. While the app is in the background the pump sleeps in
// SDL_WaitEventTimeout instead of spinning, and does not return to the loop: nothing is stepped
// or drawn until the app is back or the window is asked to close. (On Android SDL's own event pump
// blocks there as well, once the did-enter-background event has been taken.)
#pragma once

#include <SDL.h>

#include <functional>

#include "app/desktop/AppLifecycle.h"

namespace fairground {
class GameHost;
}

namespace fairground::desktop {

class EventPump {
 public:
  // How long one sleep in the background lasts at most before the pump looks again.
  static constexpr int kBackgroundWaitMs = 250;

  explicit EventPump(GameHost& host) : host_(host) {}

  // Hands every waiting event to `handle` (after the lifecycle has seen it). In the background it
  // goes on sleeping and handing on what comes until the app is back or a quit or a window close
  // came. Returns true when the app came back from the background during the call: the caller's
  // frame timer starts afresh, so the time away is not taken for one long frame.
  bool Pump(const std::function<void(const SDL_Event&)>& handle);

  bool inBackground() const;
  // Calls of SDL_WaitEventTimeout so far: in the background the pump only waits for events
  // (tests see that the loop slept rather than spun).
  int waits() const { return waits_; }

 private:
  void Dispatch(const SDL_Event& event, const std::function<void(const SDL_Event&)>& handle);

  GameHost& host_;
  AppLifecycle lifecycle_;
  bool quitAsked_ = false;
  int waits_ = 0;
};

}  // namespace fairground::desktop
