#include "app/desktop/SdlSettings.h"

namespace fairground::desktop {

void SetSdlHints() {
  // The HUD is laid out for a portrait phone; a desktop window ignores this.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // mouse stays mouse; touches arrive as touches
  // Android's back button arrives as Escape, which opens the quit menu or goes back.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // On Android the event pump blocks while the app is paused (SDL's default, said out loud): the
  // loop takes did-enter-background, saves, and sleeps there until the app is back.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "1");
}

int DisplayRefreshRate(SDL_Window* window) {
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_DisplayMode mode;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace fairground::desktop
