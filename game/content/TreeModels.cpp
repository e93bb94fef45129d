#include "game/content/TreeModels.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ContentValues.h"
#include "game/core/GameTags.h"
#include "game/trees/CashObjTreeEffect.h"
#include "game/trees/CashSpawnerForTree.h"
#include "game/trees/TreeClass.h"
#include "game/ui/AnimateOutline.h"

namespace fairground {

namespace {

// The height the navmesh bake cuts round a trunk: taller than a walker, whatever the logs do.
constexpr float kTrunkObstacleHeight = 2.5f;

std::shared_ptr<engine::Material> Coloured(const std::string& name, const nlohmann::json& colour) {
  auto m = engine::Material::Create(name);
  m->SetColor(JsonColor(colour));
  return m;
}

// A renderer on a child of its own, so that the parent's collider keeps an unscaled frame.
engine::GameObject& Mesh(engine::Engine& engine, const std::string& name,
                         engine::GameObject& parent, engine::MeshKind kind,
                         std::shared_ptr<engine::Material> material, engine::Vec3 localPosition,
                         engine::Vec3 scale) {
  auto& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(localPosition);
  o.transform().SetLocalScale(scale);
  o.AddComponent<engine::MeshRenderer>(kind, std::move(material));
  return o;
}

}  // namespace

TreeMaterials MakeTreeMaterials(const nlohmann::json& doc) {
  const auto& tree = doc.at("tree");
  const auto& models = doc.at("models");
  TreeMaterials m;
  m.bark = Coloured("Tree Bark", tree.at("barkColor"));
  m.shadow = Coloured("Tree Shadow", tree.at("shadow").at("color"));
  m.shadow->SetRenderQueue(engine::Material::kTransparentQueue);
  m.crown2 = Coloured("Round Tree Crown", models.at("_2stagedTree").at("crown").at("color"));
  m.crown3 = Coloured("Pine Tree Crown", models.at("_3stagedTree").at("crown").at("color"));
  return m;
}

TreeType TreeTypeFromName(const std::string& name) {
  if (name == "_2stagedTree") return TreeType::_2stagedTree;
  if (name == "_3stagedTree") return TreeType::_3stagedTree;
  throw std::runtime_error("trees.json: unknown tree type '" + name + "'");
}

engine::GameObject& BuildTree(engine::Engine& engine, const nlohmann::json& doc,
                              const TreeMaterials& materials, const std::string& name,
                              TreeType type, engine::Vec3 position, float yaw,
                              engine::GameObject* parent) {
  const auto& look = doc.at("tree");
  const bool pine = type == TreeType::_3stagedTree;
  const auto& model = doc.at("models").at(pine ? "_3stagedTree" : "_2stagedTree");

  auto& root = engine.CreateObject(name, parent);
  root.SetTag(tags::kTree);
  root.transform().SetPosition(position);
  root.transform().SetLocalEulerAngles({0, yaw, 0});
  auto& own = root.AddComponent<engine::BoxCollider>();
  own.isTrigger = true;
  // Nothing on the tree listens: the avatar, the axe and the sites hear the tree, not it them.
  own.reportLayers = 0;
  own.size = JsonVec3(look.at("trigger").at("size"));
  own.center = JsonVec3(look.at("trigger").at("center"));
  auto& tree = root.AddComponent<TreeClass>();
  tree.treeType = type;

  // The stump: what the logs settle on, and what stops the avatar walking through the tree.
  const float stumpD = look.at("stump").at("diameter").get<float>();
  const float stumpH = look.at("stump").at("height").get<float>();
  auto& stump = engine.CreateObject("Stump", &root);
  stump.transform().SetLocalPosition({0, stumpH * 0.5f, 0});
  stump.AddComponent<engine::BoxCollider>().size = {stumpD, stumpH, stumpD};
  // Walkers go round the trunk, standing or felled: the stump stays either way.
  root.AddComponent<engine::NavObstacle>(engine::Vec3{stumpD, kTrunkObstacleHeight, stumpD},
                                         engine::Vec3{0, kTrunkObstacleHeight / 2, 0});
  Mesh(engine, "Stump Mesh", stump, engine::MeshKind::Cylinder, materials.bark, {},
       {stumpD, stumpH * 0.5f, stumpD});

  const float logD = model.at("log").at("diameter").get<float>();
  const float logH = model.at("log").at("height").get<float>();
  const auto& crowns = model.at("crown");
  const auto crownKind = engine::MeshKindFromName(crowns.at("mesh").get<std::string>())
                             .value_or(engine::MeshKind::Sphere);
  const int parts = tree.FullStage();
  for (int i = 0; i < parts; ++i) {
    auto& log = engine.CreateObject("Log " + std::to_string(i + 1), &root);
    log.transform().SetLocalPosition({0, stumpH + logH * (static_cast<float>(i) + 0.5f), 0});
    // Off while the tree stands still; the tree switches it on while the logs settle.
    auto& box = log.AddComponent<engine::BoxCollider>();
    box.size = {logD, logH, logD};
    box.SetEnabled(false);
    log.AddComponent<AnimateOutline>().SetEnabled(false);
    Mesh(engine, "Trunk", log, engine::MeshKind::Cylinder, materials.bark, {},
         {logD, logH * 0.5f, logD});
    const auto& crown = crowns.at("parts").at(static_cast<std::size_t>(i));
    Mesh(engine, "Crown", log, crownKind, pine ? materials.crown3 : materials.crown2,
         {0, crown.at("lift").get<float>(), 0}, JsonVec3(crown.at("size")));
    tree.treeParts.push_back(&log);
  }

  const float shadowD = look.at("shadow").at("diameter").get<float>();
  auto& shadow = Mesh(engine, "Shadow", root, engine::MeshKind::Plane, materials.shadow,
                      {0, 0.01f, 0}, {shadowD / 10, 1, shadowD / 10});
  shadow.GetComponent<engine::MeshRenderer>()->castShadows = false;
  tree.shadowObj = &shadow;
  return root;
}

engine::GameObject& BuildCashBurstTemplate(engine::Engine& engine, const nlohmann::json& burst) {
  auto& root = engine.CreateTemplate(burst.at("name").get<std::string>());
  auto& spawner = root.AddComponent<CashSpawnerForTree>();
  const int spots = burst.at("spots").get<int>();
  const float nearR = burst.at("radius").at(0).get<float>();
  const float farR = burst.at("radius").at(1).get<float>();
  const float height = burst.at("height").get<float>();
  // A ring of spots, every other one further out, so the notes spread around the tree. The ring
  // is turned a quarter step, which keeps every spot off the line straight ahead and behind
  // whatever their number: a spot there (x = 0, or -1.8e-7 from the rounding of sin(pi)) shares
  // the spawner's x, and as a note tells that it has landed by its x alone, it would skip its
  // flight and circle at scale 0, unseen.
  for (int i = 0; i < spots; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.25f) /
                        static_cast<float>(spots);
    const float r = i % 2 == 0 ? nearR : farR;
    auto& spot = engine.CreateObject("Spot " + std::to_string(i + 1), &root);
    spot.transform().SetLocalPosition({r * std::sin(angle), height, r * std::cos(angle)});
    spot.SetActive(false);
    spawner.emptyPositions.push_back(&spot);
  }
  return root;
}

engine::GameObject& BuildCashNoteTemplate(engine::Engine& engine, const nlohmann::json& note) {
  auto& root = engine.CreateTemplate(note.at("name").get<std::string>());
  auto& effect = root.AddComponent<CashObjTreeEffect>();
  effect.waitToStartTime = note.at("waitToStartTime").get<float>();
  effect.Max_Amplitude = note.at("Max_Amplitude").get<float>();
  effect.timeToLerp = note.at("timeToLerp").get<float>();
  for (const auto& key : note.at("curve"))
    effect.newCurve.keys.emplace_back(key.at(0).get<float>(), key.at(1).get<float>());
  Mesh(engine, "Note Mesh", root, engine::MeshKind::Box, Coloured("Cash Note", note.at("color")),
       {}, JsonVec3(note.at("size")))
      .GetComponent<engine::MeshRenderer>()
      ->castShadows = false;
  return root;
}

}  // namespace fairground
