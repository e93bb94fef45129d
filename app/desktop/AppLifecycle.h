// The app's state as the platform services see it: in the background while the window is
// minimised (or hidden) or has lost the focus, and back in the foreground once it is shown and
// focused again; on a phone, SDL's own background and foreground events say the same. Each change
// is reported once (a minimise also takes the focus away).
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/services/AdNetwork.h"

namespace fairground::desktop {

class AppLifecycle {
 public:
  // The change of app state this event makes, if any.
  std::optional<engine::AppState> OnEvent(const SDL_Event& event);

  bool inBackground() const { return background_; }

 private:
  bool focused_ = true;
  bool minimised_ = false;
  bool background_ = false;
};

}  // namespace fairground::desktop
