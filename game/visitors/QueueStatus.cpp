/*
 * Handles arrival at a queue place: the trigger accepts only the character registered here and
 * reports it through UpdateQueueStatus. At a walk-in establishment with enough fuel the visitor
 * stays in the crowd and the game manager is asked to send visitors on; otherwise it stands still
 * with its agent off.
 */
#include "game/visitors/QueueStatus.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/ParkIndicators.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/NPCBehaviourNew.h"

namespace fairground {

EstablishmentCustomerHandler* QueueStatus::Establishment() {
  // Looked up on first need and kept, so a trigger that fires before Start still finds it.
  if (!_ECH) _ECH = gameObject().GetComponentInParent<EstablishmentCustomerHandler>();
  return _ECH.get();
}

void QueueStatus::Start() {
  Establishment();
  StartCoroutine(AddRigidbodyCo());
}

engine::Routine QueueStatus::AddRigidbodyCo() {
  co_await engine::Wait(kBodyDelaySeconds);
  if (gameObject().GetComponent<engine::Rigidbody>()) co_return;
  auto& body = gameObject().AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  // With gravity off and every axis frozen, the body can neither fall nor be pushed off its spot.
  body.constraints = engine::RigidbodyConstraints::FreezeAll;
}

void QueueStatus::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (!body.CompareTag(tags::kNpc) || !registeredCharacter || registeredCharacter.get() != &body)
    return;
  EstablishmentCustomerHandler* ech = Establishment();
  auto* npc = body.GetComponent<NPCBehaviourNew>();
  if (!ech || !npc) return;
  const DonePropertyHandler* dph = ech->donePropertyHandler.get();
  const int rideNumber = dph ? dph->rideNumber : 0;
  // movedToFinalDestination lets this branch run once until the flag is cleared; exactly 5 seconds
  // of fuel is still enough.
  if (!ech->outOfFuel && ParkIndicators::IsWalkIn(rideNumber) && !movedToFinalDestination &&
      ech->FuelSecondsLeft() >= kFuelSecondsToGoInside) {
    ++npc->triggerCount;
    movedToFinalDestination = true;
    npc->SetTrigger(NPCBehaviourNew::kIdle);
    ech->UpdateQueueStatus(this);
    if (GameManager* gm = GameManager::Instance())
      gm->StartCoroutine(gm->SetDestinationOfNPCAtFuelUp(rideNumber));
    return;
  }
  ech->UpdateQueueStatus(this);
  npc->StandStill();
}

}  // namespace fairground
