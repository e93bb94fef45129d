// The world rewards from assets/park/rewards.json: five reward regions (one per unlock stage)
// with their placement points, a treasure box and a money bag each, the offer panels, the gift
// cash panel, the axe popup with the three axes, and the reward cash burst.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

void BuildRewardContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
