#include "game/content/GameAssets.h"

#include <stdexcept>

#include "engine/animation/AnimatorController.h"
#include "game/building/DecorationUpgradationData.h"
#include "game/building/UpgradationData.h"
#include "game/content/Assets.h"

namespace fairground {

std::shared_ptr<const GameAssets> GameAssets::Load() {
  auto assets = std::make_shared<GameAssets>();
  assets->game = LoadJsonAsset("game.json");
  assets->hud = LoadJsonAsset("ui/hud.json");
  assets->menu = LoadJsonAsset("ui/menu.json");
  assets->layout = LoadJsonAsset("park/layout.json");
  assets->trees = LoadJsonAsset("park/trees.json");
  assets->rewards = LoadJsonAsset("park/rewards.json");
  assets->rides = LoadJsonAsset("park/rides.json");
  assets->people = LoadJsonAsset("people/looks.json");
  assets->player = LoadJsonAsset("player.json");
  assets->visitors = LoadJsonAsset("park/visitors.json");
  assets->upgrades = std::make_shared<const UpgradationDataObject>(
      UpgradationDataObject::FromJson(LoadJsonAsset("economy/upgrades.json")));
  assets->decorations = std::make_shared<const DecorationUpgradationData>(
      DecorationUpgradationData::FromJson(LoadJsonAsset("economy/decorations.json")));
  assets->fuel = LoadJsonAsset("economy/fuel.json");
  assets->effects = LoadJsonAsset("effects.json");
  auto loaded = engine::LoadAnimatorController(AssetPath("animation/avatar.json"));
  if (!loaded) throw std::runtime_error(loaded.error());
  assets->avatarController = loaded.controller();
  auto visitor = engine::LoadAnimatorController(AssetPath("animation/visitor.json"));
  if (!visitor) throw std::runtime_error(visitor.error());
  assets->visitorController = visitor.controller();
  for (const char* ride : {"swing", "drop", "spin"}) {
    std::string file = "animation/rides/";
    file.append(ride).append(".json");
    auto rideLoaded = engine::LoadAnimatorController(AssetPath(file));
    if (!rideLoaded) throw std::runtime_error(rideLoaded.error());
    assets->rideControllers[ride] = rideLoaded.controller();
  }
  assets->sounds = SoundBank::FromJson(LoadJsonAsset("audio/sounds.json"));
  assets->meshes = MeshLibrary::LoadAssets();
  return assets;
}

}  // namespace fairground
