/*
 * Feeds visitors to the establishments from an endless coroutine. SendOnce picks an establishment
 * and leaves its index in `rand`, NextVisitor supplies a body from the pool or a fresh copy, and
 * SelectingQueue reads `rand` again to book a queue place and set the visitor walking.
 * SelectingQueue therefore depends on `rand` still being the index of the current pass. Visitors
 * who leave come back through ReturnToPool and can be sent again.
 */
#include "game/visitors/CrowdManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/GameManager.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/NPCBehaviourNew.h"
#include "game/visitors/QueueStatus.h"

namespace fairground {

void CrowdManager::Start() { StartCoroutine(StartSendingCustomers()); }

engine::Routine CrowdManager::StartSendingCustomers() {
  for (;;) {
    co_await engine::Wait(engine().random().Range(kMinSendWait, kMaxSendWait));
    SendOnce();
  }
}

void CrowdManager::SendOnce() {
  if (establishmentsCustHandlers.empty()) return;
  rand = engine().random().Range(0, static_cast<int>(establishmentsCustHandlers.size()));
  EstablishmentCustomerHandler* ech = establishmentsCustHandlers[static_cast<std::size_t>(rand)].get();
  // An establishment that is missing, inactive or full ends the pass; no other is tried until the
  // next wait is over.
  if (!ech || !ech->gameObject().activeInHierarchy() || ech->spaceAvailableCount < 1) return;
  const int draw = engine().random().Range(0, 3);
  ++totalCharactersCount;
  // A child comes along only if two places are free, because the adult takes the first of them.
  const bool pair = draw == 0 && ech->spaceAvailableCount >= 2;
  if (engine::GameObject* adult = NextVisitor(adultInstances, adultCharacterCount); adult && firstCharT)
    SelectingQueue(*adult, *firstCharT);
  if (!pair) return;
  // The adult's place is already marked occupied here, so the child is given the next free one.
  if (engine::GameObject* kid = NextVisitor(kidInstances, kidCharacterCount); kid && secondCharT)
    SelectingQueue(*kid, *secondCharT);
}

engine::GameObject* CrowdManager::NextVisitor(const std::vector<Obj>& templates, int& counter) {
  if (templates.empty()) return nullptr;
  // The counter is a public field and the template list can change size, so it is brought back
  // into range before indexing.
  if (counter < 0 || counter >= static_cast<int>(templates.size())) counter = 0;
  const Obj& tmpl = templates[static_cast<std::size_t>(counter)];
  // Moved on before the null check, so an empty slot costs one turn and does not block the
  // rotation. With three templates the counter runs 0, 1, 2, 0.
  counter = (counter + 1) % static_cast<int>(templates.size());
  if (!tmpl) return nullptr;
  const std::string& name = tmpl->name();
  // Matches on the start of the name, so a pooled visitor named after its template plus a suffix
  // still counts as one of that template.
  auto found = std::find_if(playersInPool.begin(), playersInPool.end(), [&](const Obj& v) {
    return v && v->name().compare(0, name.size(), name) == 0;
  });
  // A template standing in the scene is never matched with the pool: it is copied every time.
  if (found == playersInPool.end() || tmpl->activeInHierarchy())
    return &engine().Instantiate(*tmpl, &gameObject());
  // The pointer is taken before the erase, which invalidates the iterator. Leaving the pool here
  // keeps the same visitor from being handed out twice.
  engine::GameObject* visitor = found->get();
  playersInPool.erase(found);
  return visitor;
}

void CrowdManager::SelectingQueue(engine::GameObject& visitor, const engine::GameObject& spawnPoint) {
  EstablishmentCustomerHandler* ech =
      rand >= 0 && rand < static_cast<int>(establishmentsCustHandlers.size())
          ? establishmentsCustHandlers[static_cast<std::size_t>(rand)].get()
          : nullptr;
  if (!ech) return;
  obj = &visitor;
  // A pooled visitor is still inactive at this point, so it appears at the spawn point and not
  // where it left the park.
  visitor.transform().SetPositionAndRotation(spawnPoint.transform().position(),
                                             spawnPoint.transform().rotation());
  visitor.SetActive(true);
  auto* npc = visitor.GetComponent<NPCBehaviourNew>();
  if (!npc) return;
  // CrowdUpdater leaves visitors in work mode alone, so this must be set before the visitor can
  // meet the exit trigger.
  npc->inWorkMode = true;
  npc->isMovedTowardsInnerPoints = false;

  // The lowest free index wins: with places 0 and 1 occupied, the visitor gets place 2.
  for (std::size_t i = 0; i < ech->queuePlaces.size(); ++i) {
    const Obj& p = ech->queuePlaces[i];
    if (auto* q = p ? p->GetComponent<QueueStatus>() : nullptr; q && !q->occupied) {
      sendQueueNo = static_cast<int>(i);
      break;
    }
  }
  if (sendQueueNo < 0 || sendQueueNo >= static_cast<int>(ech->queuePlaces.size())) return;
  engine::GameObject& place = *ech->queuePlaces[static_cast<std::size_t>(sendQueueNo)];
  auto* q = place.GetComponent<QueueStatus>();
  if (!q) return;
  // The place counts as taken from the booking on, not from the arrival, so nobody else is sent to
  // it while the visitor is still walking.
  q->occupied = true;
  q->movedToFinalDestination = false;
  q->registeredCharacter = &visitor;
  // Null means a recount without an arrival. It has to follow the booking, or this place would
  // still be counted as free.
  ech->UpdateQueueStatus(nullptr);
  // The order of this list matters: the establishment seats visitor i on ride seat i.
  ech->playersListed.emplace_back(&visitor);
  npc->SetInCrowd(true);
  if (auto* agent = npc->Agent()) agent->SetDestination(place.transform().position());
  npc->destinationGameObject = &place;
  npc->triggerCount = 0;
  npc->rideGameObject = &ech->gameObject();
  npc->rideNumber = ech->donePropertyHandler ? ech->donePropertyHandler->rideNumber : 0;
  npc->destinationPoint = place.transform().position();
}

void CrowdManager::ReturnToPool(engine::GameObject& visitor) {
  visitor.SetActive(false);
  // A visitor already in the pool is not added again, or two later sends could draw the same body.
  if (std::none_of(playersInPool.begin(), playersInPool.end(),
                   [&](const Obj& v) { return v.get() == &visitor; }))
    playersInPool.emplace_back(&visitor);
}

std::vector<engine::GameObject*> CrowdManager::AllVisitors() const {
  std::vector<engine::GameObject*> out;
  // Templates can carry the same component, so they are filtered out, while pooled visitors stay
  // in the result.
  for (NPCBehaviourNew* npc : engine().FindObjectsOfType<NPCBehaviourNew>(true))
    if (!npc->gameObject().isPartOfTemplate()) out.push_back(&npc->gameObject());
  return out;
}

int CrowdManager::VisitorsInPark() const {
  int count = 0;
  for (NPCBehaviourNew* npc : engine().FindObjectsOfType<NPCBehaviourNew>(true))
    if (npc->gameObject().activeInHierarchy()) ++count;
  return count;
}

}  // namespace fairground
