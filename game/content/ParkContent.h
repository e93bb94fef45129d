// The park: its ground and six area objects, every build site and establishment of the six
// park levels with their collection areas, upgrade pads and footpaths, built from
// assets/park/ and wired into the game manager's arrays.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

void BuildParkContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
