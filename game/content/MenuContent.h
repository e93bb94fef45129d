// The menus' content: the "Main Menu" scene (backdrop, the back panel with its play and option
// buttons, the loading screen, the shared sound player) and the park's quit menu, from
// assets/ui/menu.json, with the buttons bound to the menu components by operation name.
#pragma once

#include "game/content/UiFactory.h"

namespace engine {
class Engine;
}

namespace fairground {

struct GameAssets;

void BuildMainMenuContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);
void BuildGameMenuContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
