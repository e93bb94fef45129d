// The park's trees from assets/park/trees.json: the registry, the regions with their trigger
// volumes and trees, the trees that stand on build sites, the cash burst templates, and the
// tree components on the avatars and their axes.
#include "game/content/TreeContent.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/content/ContentValues.h"
#include "game/content/GameAssets.h"
#include "game/content/TreeModels.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeDetectionAnimHandler.h"
#include "game/trees/TreeDetector.h"
#include "game/trees/TreeRegionChecker.h"
#include "game/trees/TreeTags.h"
#include "game/trees/TreesHandler.h"

namespace fairground {

namespace {

engine::GameObject* Lookup(engine::Engine& engine, NamedObjects& named, const std::string& name) {
  auto it = named.find(name);
  return it != named.end() ? it->second : engine.FindIncludingInactive(name);
}

}  // namespace

void BuildTreeContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  const nlohmann::json& doc = assets.trees;
  const nlohmann::json& game = assets.game;
  const TreeMaterials materials = MakeTreeMaterials(doc);

  // The registry first: it must have read the tree-state file before any tree activates (the
  // trees also ask it to, whatever the wake order).
  const auto& reg = doc.at("registry");
  auto& handlerObj = engine.CreateObject(reg.at("name").get<std::string>());
  auto& handler = handlerObj.AddComponent<TreesHandler>();
  handler._2stagedTreeEarningPerHit = reg.at("_2stagedTreeEarningPerHit").get<int>();
  handler._3stagedTreeEarningPerHit = reg.at("_3stagedTreeEarningPerHit").get<int>();
  // The same suffix as the store-file component's, so both name one file.
  handler.path = game.value("treesPath", "");
  named[handlerObj.name()] = &handlerObj;

  // Tree names follow creation order, and the file's records follow the registry's order: keep
  // regions and their trees in file order and only ever append.
  auto& root = engine.CreateObject("Trees");
  named["Trees"] = &root;
  int treeNumber = 0;
  auto addTree = [&](const nlohmann::json& entry, engine::Vec3 at, engine::GameObject* parent,
                     TreeRegionChecker* region) {
    const std::string name = "Tree " + std::to_string(++treeNumber);
    auto& tree = BuildTree(engine, doc, materials, name,
                           TreeTypeFromName(entry.at("type").get<std::string>()), at,
                           entry.value("yaw", 0.0f), parent);
    tree.GetComponent<TreeClass>()->regionCheckerScript = region;
    handler.treeObjects.push_back(&tree);
    named[name] = &tree;
  };

  for (const auto& r : doc.at("regions")) {
    auto& regionObj = engine.CreateObject(r.at("name").get<std::string>(), &root);
    regionObj.transform().SetPosition(JsonVec3(r.at("center")));
    auto& volume = regionObj.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = JsonVec3(r.at("size"));
    // The region only watches for the avatar; its trees and the sites inside it cost nothing.
    volume.reportTags = {std::string(tags::kPlayer)};
    auto& region = regionObj.AddComponent<TreeRegionChecker>();
    named[regionObj.name()] = &regionObj;
    for (const auto& t : r.at("trees")) {
      const auto& at = t.at("at");
      addTree(t, {at.at(0).get<float>(), 0, at.at(1).get<float>()}, &root, &region);
    }
  }

  // Trees on build sites keep the site locked until they are felled; they belong to no region,
  // so they never grow back onto what is built there.
  auto& siteTrees = engine.CreateObject("Site Trees", &root);
  for (const auto& s : doc.at("siteTrees")) {
    const std::string siteName = s.at("site").get<std::string>();
    engine::Vec3 base{s.at("fallback").at(0).get<float>(), 0, s.at("fallback").at(1).get<float>()};
    if (engine::GameObject* site = Lookup(engine, named, siteName)) {
      base = site->transform().position();
      base.y = 0;
    } else {
      engine::Log::Warning("trees.json: build site '" + siteName +
                           "' is not in the park; its trees stand at their fallback place");
    }
    for (const auto& t : s.at("trees")) {
      const auto& offset = t.at("offset");
      addTree(t, base + engine::Vec3{offset.at(0).get<float>(), 0, offset.at(1).get<float>()},
              &siteTrees, nullptr);
    }
  }

  // The cash burst of a cut.
  auto* refs = engine.FindObjectOfType<ReferenceManager>(true);
  const auto& burst = doc.at("burst");
  auto& burstTemplate = BuildCashBurstTemplate(engine, burst);
  auto& noteTemplate = BuildCashNoteTemplate(engine, burst.at("note"));
  if (refs) {
    refs->cashSpawnParent = &burstTemplate;
    refs->cashSpawnForTree = &noteTemplate;
  }

  // The avatars' side: the axe raiser on each avatar and the hit detector on each axe.
  if (refs)
    for (engine::GameObject* avatar : {refs->malePlayer.get(), refs->femalePlayer.get()})
      if (avatar && !avatar->GetComponent<TreeDetectionAnimHandler>())
        avatar->AddComponent<TreeDetectionAnimHandler>();
  engine.ForEachObject([](engine::GameObject& o) {
    if (o.name() == names::kAxeHitDetector && !o.GetComponent<TreeDetector>())
      o.AddComponent<TreeDetector>();
  });
}

}  // namespace fairground
