// The desktop game: an SDL window with an OpenGL context in which the park is played. Chooses
// the desktop services (sound, rumble, browser), loads the Game scene and runs the frame loop at
// the display's rate until the window closes, Escape is confirmed or the game quits.
#pragma once

#include "app/desktop/DesktopOptions.h"

namespace fairground::desktop {

// Returns the process exit code: 0 done, 1 no window/GL or no data folder, 3 screenshot failed.
int RunDesktop(const DesktopOptions& options);

}  // namespace fairground::desktop
