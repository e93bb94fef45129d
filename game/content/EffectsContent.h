// The visual effects of the park from assets/effects.json: the outline materials on the
// ReferenceManager and the tuning of every tree part's pulsing outline, the avatars' FadeCheck,
// and the ObjectFade faders on the scenery that can hide the avatar (trees, lamps, tall
// establishments), each with a view volume the fade ray sees.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

// After the park, the avatars and the trees are built.
void BuildEffectsContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
