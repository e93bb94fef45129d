// What the front end asks of SDL for a phone and for the display: the hints set before SDL starts
// (portrait only, touches kept apart from the mouse, the Android back button as Escape, the app
// blocked while paused) and the display's refresh rate the frame pacer keeps to.
#pragma once

#include <SDL.h>

namespace fairground::desktop {

// Before SDL_Init.
void SetSdlHints();
// The refresh rate of the display the window is on; 0 when SDL cannot tell.
int DisplayRefreshRate(SDL_Window* window);

}  // namespace fairground::desktop
