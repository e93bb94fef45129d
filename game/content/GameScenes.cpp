// The scenes are built from code and the data in assets/. Their content grows with the game's
// subsystems; for now each has its root object so that the runner has something to load.
#include "game/content/GameScenes.h"

#include "engine/core/Engine.h"

namespace fairground {

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kMainMenuScene, [](engine::Engine& e, engine::Scene&) {
    e.CreateObject("Main Menu Canvas");
  });
  engine.RegisterScene(kGameScene, [](engine::Engine& e, engine::Scene&) {
    e.CreateObject("Park");
  });
}

}  // namespace fairground
