// The game's data assets, read once by the host and handed to every scene build: the tuning,
// the HUD description, the park layout and its trees, the player tuning, the upgrade table, the
// avatar's animation controller and the sound bank. A restart or a second load of a scene reads no
// file again.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/content/MeshAssets.h"
#include "game/content/SoundBank.h"

namespace engine {
class AnimatorController;
class AssetReader;
}  // namespace engine

namespace fairground {

class UpgradationDataObject;
class DecorationUpgradationData;

struct GameAssets {
  nlohmann::json game;                                                 // game.json
  nlohmann::json hud;                                                  // ui/hud.json
  nlohmann::json menu;                                                 // ui/menu.json
  nlohmann::json layout;                                               // park/layout.json
  nlohmann::json trees;                                                // park/trees.json
  nlohmann::json rewards;                                              // park/rewards.json
  nlohmann::json rides;                                                // park/rides.json
  nlohmann::json people;                                               // people/looks.json
  nlohmann::json player;                                               // player.json
  nlohmann::json visitors;                                             // park/visitors.json
  std::shared_ptr<const UpgradationDataObject> upgrades;               // economy/upgrades.json
  std::shared_ptr<const DecorationUpgradationData> decorations;  // economy/decorations.json
  nlohmann::json fuel;                                                 // economy/fuel.json
  nlohmann::json effects;                                              // effects.json
  std::shared_ptr<const engine::AnimatorController> avatarController;  // animation/avatar.json
  std::shared_ptr<const engine::AnimatorController> visitorController;  // animation/visitor.json
  // animation/rides/<name>.json by name ("swing", "drop", "spin").
  std::map<std::string, std::shared_ptr<const engine::AnimatorController>> rideControllers;
  SoundBank sounds;                                                    // audio/sounds.json
  MeshLibrary meshes;                                                  // meshes/*.json

  // Reads every asset through `reader`; throws engine::AssetError (a std::runtime_error) naming
  // the file that is missing or wrong.
  static std::shared_ptr<const GameAssets> Load(const engine::AssetReader& reader);
  // The same from the built-in assets folder.
  static std::shared_ptr<const GameAssets> Load();
};

}  // namespace fairground
