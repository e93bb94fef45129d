// The two avatars with their locomotion, interaction detector, animation controller, axe and
// progress bars, and the on-screen joystick's behaviour.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

void BuildAvatarContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
