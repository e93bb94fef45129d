/*
 * Each event only updates the focus and minimised flags; the background state is worked out from
 * both afterwards, so the order in which SDL sends them does not matter.
 */
#include "app/desktop/AppLifecycle.h"

namespace fairground::desktop {

std::optional<engine::AppState> AppLifecycle::OnEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimised_ = false;
        break;
      default:
        return std::nullopt;
    }
  } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
    focused_ = false;
  } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
    focused_ = true;
    minimised_ = false;
  } else {
    return std::nullopt;
  }
  // Either flag alone is enough. Minimising reports Background at the first event, and the focus
  // loss after it changes nothing; a restore without focus stays in the background.
  const bool background = minimised_ || !focused_;
  if (background == background_) return std::nullopt;
  background_ = background;
  return background ? engine::AppState::Background : engine::AppState::Foreground;
}

}  // namespace fairground::desktop
