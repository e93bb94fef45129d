// The look and the physics shape of the park's trees and of the cash burst, built from
// assets/park/trees.json: a tree object with its parts (logs with their crowns), stump and
// shadow, and the burst and note templates.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace engine {
class Engine;
class GameObject;
class Material;
}  // namespace engine

namespace fairground {

// Materials shared by every tree.
struct TreeMaterials {
  std::shared_ptr<engine::Material> bark, shadow, crown2, crown3;
};

TreeMaterials MakeTreeMaterials(const nlohmann::json& doc);

// "_2stagedTree" or "_3stagedTree"; throws on anything else (a content fault).
TreeType TreeTypeFromName(const std::string& name);

// A tree standing at `position` (y is the ground) turned by `yaw` degrees: tag "tree", its own
// trigger, TreeClass with every part in treeParts (the top one last), a solid stump and a
// shadow. Not registered anywhere yet.
engine::GameObject& BuildTree(engine::Engine& engine, const nlohmann::json& doc,
                              const TreeMaterials& materials, const std::string& name,
                              TreeType type, engine::Vec3 position, float yaw,
                              engine::GameObject* parent);

// The burst template (CashSpawnerForTree with its landing spots) and the note template
// (CashObjTreeEffect with its flight curve).
engine::GameObject& BuildCashBurstTemplate(engine::Engine& engine, const nlohmann::json& burst);
engine::GameObject& BuildCashNoteTemplate(engine::Engine& engine, const nlohmann::json& note);

}  // namespace fairground
