// The scenes are built from code and the data in assets/: each builder makes the scene's
// objects and wires their references; the engine wakes them once the builder has finished.
#include "game/content/GameScenes.h"

#include "engine/core/Engine.h"
#include "game/content/AvatarContent.h"
#include "game/content/CoreContent.h"
#include "game/content/EffectsContent.h"
#include "game/content/EnergyContent.h"
#include "game/content/GameAssets.h"
#include "game/content/HouseAdContent.h"
#include "game/content/MenuContent.h"
#include "game/content/ParkContent.h"
#include "game/content/RewardContent.h"
#include "game/content/TreeContent.h"
#include "game/content/VisitorContent.h"

namespace fairground {

void RegisterGameScenes(engine::Engine& engine, std::shared_ptr<const GameAssets> assets) {
  engine.RegisterScene(kMainMenuScene, [assets](engine::Engine& e, engine::Scene&) {
    NamedObjects named;
    BuildMainMenuContent(e, *assets, named);
  });
  engine.RegisterScene(kGameScene, [assets](engine::Engine& e, engine::Scene&) {
    // Order matters only for wiring: each step may look up what the earlier ones named.
    NamedObjects named;
    BuildCoreContent(e, *assets, named);
    BuildParkContent(e, *assets, named);
    BuildEnergyContent(e, *assets, named);
    BuildVisitorContent(e, *assets, named);
    BuildAvatarContent(e, *assets, named);
    BuildTreeContent(e, *assets, named);
    BuildRewardContent(e, *assets, named);
    BuildHouseAdContent(e, *assets, named);
    BuildGameMenuContent(e, *assets, named);
    BuildEffectsContent(e, *assets, named);  // on the scenery and avatars built above
  });
}

}  // namespace fairground
