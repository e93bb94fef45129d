/*
 * Turns each decoration site the engine finds into one JSON object and stores the array in the
 * dump under "decorations".
 */
#include "game/building/DecorationStateDump.h"

#include "engine/core/Engine.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/DecorationUpgradationData.h"

namespace fairground {

void DecorationStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  nlohmann::json sites = nlohmann::json::array();
  // The `true` takes in inactive sites too; a built site switches itself off and would otherwise
  // drop out.
  for (DecorationPropertyHandler* site : engine.FindObjectsOfType<DecorationPropertyHandler>(true))
    sites.push_back({{"name", site->gameObject().name()},
                     {"type", DecorTypeName(site->decorType)},
                     {"active", site->gameObject().activeInHierarchy()},
                     {"built", site->Built()},
                     {"buildCost", RoundForDump(site->buildCost)},
                     {"buildCostTemp", RoundForDump(site->buildCostTemp)}});
  // Written even when there are no sites, so the key then holds an empty array.
  dump["decorations"] = std::move(sites);
}

}  // namespace fairground
