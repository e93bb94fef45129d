/*
 * Looks for the park's quit menu first and falls back to the main menu.
 */
#include "game/ui/BackKey.h"

#include "engine/core/Engine.h"
#include "game/ui/TweenGame.h"
#include "game/ui/TweenMainMenu.h"

namespace fairground {

bool PressBack(engine::Engine& engine) {
  if (auto* quit = engine.FindObjectOfType<TweenGame>()) {
    // While leaving, the press counts as answered but changes nothing.
    if (quit->isLeaving()) return true;
    if (quit->isOpen())
      quit->NoButton();
    else
      quit->QuitButton();
    return true;
  }
  if (auto* menu = engine.FindObjectOfType<TweenMainMenu>()) {
    if (menu->showingOptions())
      menu->Back();
    else
      menu->Quit();
    return true;
  }
  return false;
}

}  // namespace fairground
