// Registers the game's two scenes, "Main Menu" and "Game", with the engine, in build order.
// The game starts through GameHost, which calls this once with the assets it read.
#pragma once

#include <memory>

namespace engine {
class Engine;
}

namespace fairground {

struct GameAssets;

inline constexpr const char* kMainMenuScene = "Main Menu";
inline constexpr const char* kGameScene = "Game";

void RegisterGameScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets);

}  // namespace fairground
