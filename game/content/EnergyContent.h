// Ride energy and upgrades in the Game scene: every establishment's fuel tank with its burn from
// assets/economy/fuel.json, its warning (icon and label) and the meshes that turn black; the
// black and normal materials; the rides-upgrade counters; and the fuel and upgrade menu of
// assets/ui/hud.json wired into the UI manager.
#pragma once

#include "game/content/UiFactory.h"

namespace fairground {

struct GameAssets;

void BuildEnergyContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named);

}  // namespace fairground
