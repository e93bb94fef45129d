/*
 * Collects the trees and then their regions into two JSON arrays, each filled completely before it
 * is moved into the dump.
 */
#include "game/trees/TreeStateDump.h"

#include "engine/core/Engine.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeRegionChecker.h"

namespace fairground {

void TreeStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  nlohmann::json trees = nlohmann::json::array();
  for (TreeClass* tree : engine.FindObjectsOfType<TreeClass>(true))
    trees.push_back({{"name", tree->gameObject().name()},
                     {"position", DumpPosition(tree->gameObject())},
                     {"partsRemaining", tree->partsRemaining},
                     {"isTreeActive", tree->isTreeActive}});
  // The key is left out when there are no trees, so a reader of the dump must accept its absence
  // as well as a list.
  if (!trees.empty()) dump["trees"] = std::move(trees);

  nlohmann::json regions = nlohmann::json::array();
  for (TreeRegionChecker* region : engine.FindObjectsOfType<TreeRegionChecker>(true))
    regions.push_back(
        {{"name", region->gameObject().name()}, {"standing", region->StandingCount()}});
  if (!regions.empty()) dump["treeRegions"] = std::move(regions);
}

}  // namespace fairground
