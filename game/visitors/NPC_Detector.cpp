/*
 * Turns a walk-in visitor's first pass through the trigger into a delayed entry on the game
 * manager's waiting list. The handler picks a queue place with IndexoFAvailableSpace, takes
 * whoever is registered there and hands that visitor to a coroutine. startIndex and avaliableIndex
 * carry over from one visitor to the next.
 */
#include "game/visitors/NPC_Detector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/ParkIndicators.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/NPCBehaviourNew.h"
#include "game/visitors/QueueStatus.h"

namespace fairground {

void NPC_Detector::Start() {
  startIndex = 0;
  // Below zero means no occupied place has been found yet, so OnTriggerEnter lists nobody.
  avaliableIndex = -1;
}

void NPC_Detector::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (!body.CompareTag(tags::kNpc)) return;
  auto* npc = body.GetComponent<NPCBehaviourNew>();
  // NPCBehaviourNew zeroes triggerCount when it is enabled, so a visitor that crosses this trigger
  // again in the same activation is ignored.
  if (!npc || !ParkIndicators::IsWalkIn(npc->rideNumber) || npc->triggerCount != 0) return;
  ++npc->triggerCount;
  npcBehaviour = npc;
  const int index = IndexoFAvailableSpace();
  if (index >= 0) {
    auto* ech = npc->rideGameObject
                    ? npc->rideGameObject->GetComponent<EstablishmentCustomerHandler>()
                    : nullptr;
    const auto& places = ech ? ech->queuePlaces : std::vector<engine::Ref<engine::GameObject>>{};
    auto* q = index < static_cast<int>(places.size()) && places[static_cast<std::size_t>(index)]
                  ? places[static_cast<std::size_t>(index)]->GetComponent<QueueStatus>()
                  : nullptr;
    if (q && q->registeredCharacter)
      StartCoroutine(AddInListAfterDelay(npc->rideNumber, q->registeredCharacter));
  }
  // Runs 0, 1, 2, 0 and moves on even when this pass listed nobody.
  startIndex = (startIndex + 1) % kPlaces;
}

int NPC_Detector::IndexoFAvailableSpace() {
  if (!npcBehaviour || !npcBehaviour->rideGameObject) return avaliableIndex;
  auto* ech = npcBehaviour->rideGameObject->GetComponent<EstablishmentCustomerHandler>();
  if (!ech) return avaliableIndex;
  // Searches upwards from startIndex without wrapping: with startIndex 1 and places 0 and 2
  // occupied, it picks 2.
  for (int i = startIndex; i < kPlaces && i < static_cast<int>(ech->queuePlaces.size()); ++i) {
    const auto& p = ech->queuePlaces[static_cast<std::size_t>(i)];
    if (auto* q = p ? p->GetComponent<QueueStatus>() : nullptr; q && q->occupied) {
      avaliableIndex = i;
      break;
    }
  }
  return avaliableIndex;
}

engine::Routine NPC_Detector::AddInListAfterDelay(int rideNumber,
                                                  engine::Ref<engine::GameObject> visitor) {
  co_await engine::Wait(kListDelaySeconds);
  // Checked after the wait, because the visitor may be gone by then.
  if (!visitor) co_return;
  if (GameManager* gm = GameManager::Instance()) gm->AddToWaitingList(rideNumber, *visitor);
}

}  // namespace fairground
