/*
 * Drains SDL's queue for one frame and holds the caller inside Pump while the host is in the
 * background. Dispatch can change the host's state, so both waiting loops ask the host again
 * before they take another event.
 */
#include "app/desktop/EventPump.h"

#include "game/GameHost.h"

namespace fairground::desktop {

bool EventPump::inBackground() const { return host_.inBackground(); }

void EventPump::Dispatch(const SDL_Event& e, const std::function<void(const SDL_Event&)>& handle) {
  if (auto state = lifecycle_.OnEvent(e)) {
    if (*state == engine::AppState::Background)
      host_.EnterBackground();
    else
      host_.EnterForeground();
  }
  if (e.type == SDL_APP_LOWMEMORY) host_.LowMemory();
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
    quitAsked_ = true;
  handle(e);
}

bool EventPump::Pump(const std::function<void(const SDL_Event&)>& handle) {
  // Cleared per call, so an earlier quit cannot end a later background wait.
  quitAsked_ = false;
  SDL_Event e;
  while (!host_.inBackground() && SDL_PollEvent(&e)) Dispatch(e, handle);
  bool wasAway = false;
  while (host_.inBackground() && !quitAsked_) {
    wasAway = true;
    ++waits_;
    // A timeout dispatches nothing and just tests the loop's conditions again.
    if (SDL_WaitEventTimeout(&e, kBackgroundWaitMs)) Dispatch(e, handle);
  }
  // What queued up behind the return belongs to the first frame back.
  if (wasAway)
    while (SDL_PollEvent(&e)) Dispatch(e, handle);
  return wasAway;
}

}  // namespace fairground::desktop
