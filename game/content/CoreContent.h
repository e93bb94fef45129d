// The Game scene's core: the managers and registries, the platform-service components, the
// player camera, the HUD and the ad panel, wired together.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

void BuildCoreContent(engine::Engine& engine, NamedObjects& named);

}  // namespace fairground
