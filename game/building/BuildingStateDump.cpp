#include "game/building/BuildingStateDump.h"

#include "engine/core/Engine.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/cash/CollectionAreaScript.h"

namespace fairground {

void BuildingStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  nlohmann::json sites = nlohmann::json::array();
  for (PropertyBase* site : engine.FindObjectsOfType<PropertyBase>(true))
    sites.push_back({{"name", site->gameObject().name()},
                     {"active", site->gameObject().activeInHierarchy()},
                     {"buildCost", RoundForDump(site->buildCost)},
                     {"buildCostTemp", RoundForDump(site->buildCostTemp)}});
  dump["sites"] = std::move(sites);

  nlohmann::json places = nlohmann::json::array();
  for (DonePropertyHandler* dph : engine.FindObjectsOfType<DonePropertyHandler>(true)) {
    const CollectionAreaScript* pile = dph->Pile();
    places.push_back({{"name", dph->gameObject().name()},
                      {"active", dph->gameObject().activeInHierarchy()},
                      {"level", dph->currentPropertyLevel},
                      {"cashProduced", RoundForDump(dph->cashProduced)},
                      {"activeBricks", pile ? pile->ActiveBrickCount() : 0}});
  }
  dump["establishments"] = std::move(places);
}

}  // namespace fairground
