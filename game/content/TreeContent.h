// The park's trees: regions with their trigger volumes, 2- and 3-stage trees placed in them and
// on some build sites, the tree registry, and the cash burst templates.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

void BuildTreeContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
