/*
 * Adds a snapshot of the visitors to the state dump in two passes. The first counts the active
 * visitors and splits them by inWorkMode, so onErrand and goingHome add up to active. The second
 * walks the entries already listed under "establishments" and finds each one's object by name, so
 * that array has to be filled before this runs.
 */
#include "game/visitors/VisitorsStateDump.h"

#include "engine/core/Engine.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/NPCBehaviourNew.h"
#include "game/visitors/QueueStatus.h"

namespace fairground {

void VisitorsStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  int active = 0, onErrand = 0, goingHome = 0;
  for (NPCBehaviourNew* npc : engine.FindObjectsOfType<NPCBehaviourNew>(true)) {
    if (!npc->gameObject().activeInHierarchy()) continue;
    ++active;
    ++(npc->inWorkMode ? onErrand : goingHome);
  }
  const CrowdManager* crowd = CrowdManager::Instance();
  dump["visitors"] = {{"active", active},
                      {"pooled", crowd ? static_cast<int>(crowd->playersInPool.size()) : 0},
                      {"onErrand", onErrand},
                      {"goingHome", goingHome}};

  nlohmann::json& list = dump["establishments"];
  // Indexing a missing key creates it as null, which is not an array, so nothing more is added.
  if (!list.is_array()) return;
  for (nlohmann::json& entry : list) {
    const engine::GameObject* o = engine.FindIncludingInactive(entry.value("name", ""));
    const auto* ech = o ? o->GetComponent<EstablishmentCustomerHandler>() : nullptr;
    if (!ech) continue;
    nlohmann::json places = nlohmann::json::array();
    // An empty place still gets an entry with both flags false, which keeps the positions in line
    // with queuePlaces.
    for (const auto& p : ech->queuePlaces) {
      const QueueStatus* q = p ? p->GetComponent<QueueStatus>() : nullptr;
      places.push_back({{"occupied", q && q->occupied}, {"active", p && p->activeSelf()}});
    }
    entry["queue"] = {{"places", std::move(places)},
                      {"spaceAvailableCount", ech->spaceAvailableCount},
                      {"canStartWork", ech->canStartWork},
                      {"rideRunning", ech->rideRunning()},
                      {"rideName", ech->rideName},
                      {"npcCounter", ech->npcCounter}};
  }
}

}  // namespace fairground
