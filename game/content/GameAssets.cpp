/*
 * Reads the game's data files through one AssetReader into a single GameAssets, which is handed
 * out as const so that scene builds can share it. Most JSON files stay as parsed documents for the
 * builders to interpret, while the economy tables, animation controllers, sounds and meshes become
 * typed objects here.
 */
#include "game/content/GameAssets.h"

#include "engine/animation/AnimatorController.h"
#include "game/building/DecorationUpgradationData.h"
#include "game/building/UpgradationData.h"
#include "game/content/Assets.h"

namespace fairground {

namespace {

// The parser reports faults in its result; this turns them into an AssetError. The file name and
// the reader's description go in with the text, so the message can say where it came from.
std::shared_ptr<const engine::AnimatorController> LoadController(const engine::AssetReader& reader,
                                                                 const std::string& file) {
  auto loaded = engine::ParseAnimatorController(
      reader.Read(file), std::string(file).append(" in ").append(reader.Describe()));
  if (!loaded) throw engine::AssetError(loaded.error());
  return loaded.controller();
}

}  // namespace

// The built-in reader lives only until the other Load returns, so nothing stored in the result may
// keep a reference to it.
std::shared_ptr<const GameAssets> GameAssets::Load() { return Load(*OpenBuiltInAssets()); }

std::shared_ptr<const GameAssets> GameAssets::Load(const engine::AssetReader& reader) {
  auto json = [&reader](const std::string& file) { return LoadJsonAsset(reader, file); };
  auto assets = std::make_shared<GameAssets>();
  assets->game = json("game.json");
  assets->hud = json("ui/hud.json");
  assets->menu = json("ui/menu.json");
  assets->layout = json("park/layout.json");
  assets->trees = json("park/trees.json");
  assets->rewards = json("park/rewards.json");
  assets->rides = json("park/rides.json");
  assets->people = json("people/looks.json");
  assets->player = json("player.json");
  assets->visitors = json("park/visitors.json");
  assets->upgrades = std::make_shared<const UpgradationDataObject>(
      UpgradationDataObject::FromJson(json("economy/upgrades.json")));
  assets->decorations = std::make_shared<const DecorationUpgradationData>(
      DecorationUpgradationData::FromJson(json("economy/decorations.json")));
  assets->fuel = json("economy/fuel.json");
  assets->effects = json("effects.json");
  assets->avatarController = LoadController(reader, "animation/avatar.json");
  assets->visitorController = LoadController(reader, "animation/visitor.json");
  // The short name is both the map key and the file name: "swing" loads
  // animation/rides/swing.json.
  for (const char* ride : {"swing", "drop", "spin"}) {
    std::string file = "animation/rides/";
    file.append(ride).append(".json");
    assets->rideControllers[ride] = LoadController(reader, file);
  }
  assets->sounds = SoundBank::FromJson(json("audio/sounds.json"));
  // The mesh library records a faulty or missing mesh file in its own error list and carries on,
  // so such a fault does not stop the load.
  assets->meshes = MeshLibrary::LoadAssets(reader);
  return assets;
}

}  // namespace fairground
