#include "game/core/ParkIndicators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/visitors/NPCBehaviourNew.h"

namespace fairground {

namespace {
void SetSatisfaction(const std::string& text) {
  if (auto* ui = UIManager::Instance(); ui && ui->satisfactionText)
    ui->satisfactionText->SetText(text);
}
// Only a visitor that has reached its queue place here goes on inside: the detector lists one as
// it passes, often before it arrives, and one walked inside from half way never reached its place,
// whose establishment then waited for it for good. Its own arrival sends it in later. An entry
// left over from an earlier errand (only a release of three clears the list) is someone else's.
bool StandsAtItsPlace(const NPCBehaviourNew& npc, int rideNumber) {
  return npc.inWorkMode && npc.rideNumber == rideNumber && npc.destinationGameObject &&
         !npc.destinationGameObject->activeSelf();
}
void SetVisitors(double count) {
  if (auto* ui = UIManager::Instance(); ui && ui->totalCustomersText)
    ui->totalCustomersText->SetText(std::to_string(static_cast<long long>(count)));
}
}  // namespace

void ParkIndicators::ShowFirstSatisfactionText() {
  SetSatisfaction(std::to_string(gm_.satisfactionLevel) + " %");
}

void ParkIndicators::UpdateSatisfactionText() {
  SetSatisfaction(std::to_string(gm_.satisfactionLevel));
}

engine::Routine ParkIndicators::CheckNumberOfCustomersCoAndSatisfaction() {
  for (;;) {
    co_await engine::Wait(60);
    for (const auto& dph : gm_.AllDPH) {
      if (!dph || !dph->gameObject().activeInHierarchy()) continue;
      gm_.currentVisitorPerMinute =
          (dph->currentPropertyLevel - 1) * 0.2 + static_cast<double>(dph->visitorPerMinute);
      gm_.totalVisitorsToShow =
          std::max(gm_.totalVisitorsToShow + gm_.currentVisitorPerMinute / 60 * 60, 0.0);
      SetVisitors(std::trunc(gm_.totalVisitorsToShow));
    }
  }
}

void ParkIndicators::ShowVisitorCount() {
  if (gm_.totalVisitorsToShow < 0) gm_.totalVisitorsToShow = 0;
  SetVisitors(std::round(gm_.totalVisitorsToShow));
}

std::vector<ParkIndicators::Obj>* ParkIndicators::WaitingList(int rideNumber) {
  switch (rideNumber) {
    case 5:
      return &gm_.huntedHouseWaitingNPC;
    case 13:
      return &gm_.origanoWaitingNPC;
    case 14:
      return &gm_.feddyBistroWaitingNPC;
    default:
      return nullptr;
  }
}

const std::vector<ParkIndicators::Obj>* ParkIndicators::WaitingList(int rideNumber) const {
  return const_cast<ParkIndicators*>(this)->WaitingList(rideNumber);
}

const std::vector<ParkIndicators::Obj>* ParkIndicators::InnerPlaces(int rideNumber) const {
  auto* refs = ReferenceManager::Instance();
  if (!refs) return nullptr;
  switch (rideNumber) {
    case 5:
      return &refs->huntedHouseQuePlaces;
    case 13:
      return &refs->OriganoQuePlaces;
    case 14:
      return &refs->FeddyBistroQuePlaces;
    default:
      return nullptr;
  }
}

void ParkIndicators::AddToWaitingList(int rideNumber, engine::GameObject& visitor) {
  if (auto* list = WaitingList(rideNumber)) list->emplace_back(&visitor);
}

void ParkIndicators::ClearWaitingList(int rideNumber) {
  if (auto* list = WaitingList(rideNumber)) list->clear();
}

engine::Routine ParkIndicators::SetDestinationOfNPCAtFuelUp(int rideNumber) {
  if (!IsWalkIn(rideNumber)) co_return;
  co_await engine::Wait(0.8);
  const std::vector<Obj>* places = InnerPlaces(rideNumber);
  std::vector<Obj>* waiting = WaitingList(rideNumber);
  if (!places || !waiting) co_return;
  // Each waiting visitor has the inner place of its index; with more visitors than places the
  // ones past the last place wait where they stand.
  const std::size_t n = std::min(waiting->size(), places->size());
  for (std::size_t i = 0; i < n; ++i) {
    const Obj& v = (*waiting)[i];
    const Obj& place = (*places)[i];
    if (!v || !place) continue;
    auto* npc = v->GetComponent<NPCBehaviourNew>();
    if (!npc || npc->isMovedTowardsInnerPoints || !StandsAtItsPlace(*npc, rideNumber)) continue;
    npc->WalkTo(place->transform().position());
    npc->isMovedTowardsInnerPoints = true;
    npc->innerDestinationObject = place;
  }
}

}  // namespace fairground
