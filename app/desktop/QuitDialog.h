// The "Leave the park?" dialog that Escape opens: Enter (or its "Quit" button) leaves, Escape
// again (or "Keep playing") goes back to the park. Keys are read from SDL's own key events, so
// no other key can answer it.
#pragma once

#include <SDL.h>

namespace fairground::desktop {

enum class QuitDialogAnswer { None, Quit, KeepPlaying };

// What a key pressed while the dialog is open says.
QuitDialogAnswer QuitDialogKey(SDL_Keycode key);

// Draws the dialog over the frame (ImGui); what its buttons said this frame. `saving`: the park's
// progress reaches the disk (the dialog says so, or that it does not).
QuitDialogAnswer DrawQuitDialog(bool saving);

}  // namespace fairground::desktop
