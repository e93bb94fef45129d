// The scenes are built from code and the data in assets/: each builder makes the scene's
// objects and wires their references; the engine wakes them once the builder has finished.
#include "game/content/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/content/AvatarContent.h"
#include "game/content/CoreContent.h"
#include "game/content/ParkContent.h"
#include "game/content/TreeContent.h"

namespace fairground {

void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kMainMenuScene, [](engine::Engine& e, engine::Scene&) {
    e.CreateObject("Main Menu Canvas");
  });
  engine.RegisterScene(kGameScene, [](engine::Engine& e, engine::Scene&) {
    // Order matters only for wiring: each step may look up what the earlier ones named.
    NamedObjects named;
    BuildCoreContent(e, named);
    BuildParkContent(e, named);
    BuildAvatarContent(e, named);
    BuildTreeContent(e, named);
  });
}

}  // namespace fairground
