/*
 * Writes two arrays into the state dump: build sites with their costs and the trees that still
 * lock them, and establishments with their level, cash and upgrade progress. A site names its
 * establishment, so the two arrays can be matched by that name. Absent parts are written as empty
 * strings, zero or null, so each entry keeps the same keys.
 */
#include "game/building/BuildingStateDump.h"

#include "engine/core/Engine.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/core/GameTags.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeExistenceChecker.h"

namespace fairground {

namespace {
// The standing trees that keep a site locked (cut them and it opens).
nlohmann::json LockingTrees(const PropertyBase& site) {
  nlohmann::json names = nlohmann::json::array();
  const auto* lock = site.gameObject().GetComponent<TreeExistenceChecker>();
  // No lock, or one whose once flag is set, gives an empty array without a look at the trees.
  if (!lock || lock->once) return names;
  // A tree counts while it exists and has parts left.
  for (const auto& tree : lock->treesPresent)
    if (tree && tree->partsRemaining > 0) names.push_back(tree->gameObject().name());
  return names;
}

// The establishment's upgrade pad: its child tagged as one, "" without.
std::string PadOf(const engine::GameObject& establishment) {
  // The first tagged child wins if there are several.
  for (const engine::GameObject* child : establishment.children())
    if (child->CompareTag(tags::kUpgradationArea)) return child->name();
  return "";
}
}  // namespace

void BuildingStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  nlohmann::json sites = nlohmann::json::array();
  // Passing true brings in inactive objects as well, which is why active is written out for each
  // one.
  for (PropertyBase* site : engine.FindObjectsOfType<PropertyBase>(true)) {
    const engine::GameObject* est = site->completeProperty.get();
    // A site may have no establishment, or one without a handler; either way category is null,
    // while the establishment name is left empty only in the first case.
    const auto* dph = est ? est->GetComponent<DonePropertyHandler>() : nullptr;
    sites.push_back({{"name", site->gameObject().name()},
                     {"active", site->gameObject().activeInHierarchy()},
                     {"buildCost", RoundForDump(site->buildCost)},
                     {"buildCostTemp", RoundForDump(site->buildCostTemp)},
                     {"establishment", est ? est->name() : ""},
                     {"category", dph ? nlohmann::json(EstablishmentCategoryName(dph->propertyCategory))
                                      : nlohmann::json(nullptr)},
                     {"lockingTrees", LockingTrees(*site)}});
  }
  dump["sites"] = std::move(sites);

  nlohmann::json places = nlohmann::json::array();
  for (DonePropertyHandler* dph : engine.FindObjectsOfType<DonePropertyHandler>(true)) {
    const CollectionAreaScript* pile = dph->Pile();
    places.push_back({{"name", dph->gameObject().name()},
                      {"active", dph->gameObject().activeInHierarchy()},
                      {"level", dph->currentPropertyLevel},
                      {"cashProduced", RoundForDump(dph->cashProduced)},
                      {"activeBricks", pile ? pile->ActiveBrickCount() : 0},
                      {"category", EstablishmentCategoryName(dph->propertyCategory)},
                      {"pile", pile ? pile->gameObject().name() : ""},
                      {"pad", PadOf(dph->gameObject())},
                      {"nextLevel", dph->NextUpgradeLevel()},
                      {"upgradesUntilCounted", dph->UpgradesUntilGoalCounts()}});
  }
  dump["establishments"] = std::move(places);
}

}  // namespace fairground
