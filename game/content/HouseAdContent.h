// The Game scene's house adverts: the catalogue component with its panel animation, the
// house-advert panel of the HUD and the controls that drive it ("More games", the advert
// itself, its close button). The catalogue addresses come from game.json "houseAds".
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

void BuildHouseAdContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
