// The Game scene's core: the managers and registries, the platform-service components, the
// player camera, the HUD and the ad panel, wired together.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

// The services that live across scene loads (the ad manager, the analytics reporter, the social
// start-up), made once when the game starts; a second call finds them and makes nothing.
void BuildKeptServices(engine::Engine& engine, const GameAssets& assets);
void BuildCoreContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
