// Registers the game's two scenes, "Main Menu" and "Game", with the engine, in build order.
#pragma once

namespace engine {
class Engine;
}

namespace fairground {

inline constexpr const char* kMainMenuScene = "Main Menu";
inline constexpr const char* kGameScene = "Game";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace fairground
