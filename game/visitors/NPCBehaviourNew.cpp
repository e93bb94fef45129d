#include "game/visitors/NPCBehaviourNew.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/QueueStatus.h"

namespace fairground {

void NPCBehaviourNew::OnEnable() {
  if (!characterAnimator) characterAnimator = gameObject().GetComponentInChildren<engine::Animator>();
  SetTrigger(kWalk);
  inWorkMode = true;
  triggerCount = 0;
  // Only the very first activation: a pooled visitor keeps the way home of its first errand.
  if (!startRecorded_) {
    startRecorded_ = true;
    startPos = transform().position();
  }
  noWaySeconds_ = 0;
  StartCoroutine(WatchTheWayCo());
}

engine::NavMeshAgent* NPCBehaviourNew::Agent() const {
  return gameObject().GetComponent<engine::NavMeshAgent>();
}

void NPCBehaviourNew::SetTrigger(int id) {
  if (characterAnimator) characterAnimator->SetTrigger(id);
}

void NPCBehaviourNew::SetBool(int id, bool value) {
  if (characterAnimator) characterAnimator->SetBool(id, value);
}

void NPCBehaviourNew::SetInCrowd(bool walking) {
  if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(walking);
  if (auto* body = gameObject().GetComponent<engine::Collider>()) body->SetEnabled(walking);
}

void NPCBehaviourNew::WalkTo(engine::Vec3 where) {
  SetInCrowd(true);
  if (engine::NavMeshAgent* agent = Agent()) agent->SetDestination(where);
  SetTrigger(kWalk);
}

void NPCBehaviourNew::StandStill() {
  SetTrigger(kIdle);
  SetInCrowd(false);
}

void NPCBehaviourNew::MoveBack() {
  inWorkMode = false;
  WalkTo(startPos);
  animationCounter = 0;
  StartCoroutine(RestartAnimation());
}

engine::Routine NPCBehaviourNew::RestartAnimation() {
  for (;;) {
    co_await engine::Wait(1);
    WalkTo(startPos);
    if (++animationCounter >= kHomeRefreshes) co_return;
  }
}

bool NPCBehaviourNew::PlaceWaitsForIt() const {
  if (!inWorkMode || !destinationGameObject || !destinationGameObject->activeSelf()) return false;
  const auto* place = destinationGameObject->GetComponent<QueueStatus>();
  return place && place->registeredCharacter.get() == &gameObject();
}

bool NPCBehaviourNew::HasNoWay() const {
  const engine::NavMeshAgent* agent = Agent();
  // Out of the crowd short of the place that waits for it, it will never get there either.
  if (!agent || !agent->enabled()) return PlaceWaitsForIt();
  if (agent->pathPending()) return false;
  return !agent->isOnNavMesh() || agent->pathStatus() != engine::NavPathStatus::Complete;
}

// A place that was still moving when the visitor was sent (its establishment pops up from
// nothing as it is built) is walked to where it stands now.
void NPCBehaviourNew::ReaimAtMovedPlace() {
  engine::NavMeshAgent* agent = Agent();
  if (!inWorkMode || isMovedTowardsInnerPoints || !destinationGameObject ||
      !destinationGameObject->activeSelf() || !agent || !agent->enabled() || !agent->hasArrived())
    return;
  const engine::Vec3 now = destinationGameObject->transform().position();
  const engine::Vec3 gap = now - destinationPoint;
  if (gap.x * gap.x + gap.z * gap.z < kReaimDistance * kReaimDistance) return;
  destinationPoint = now;
  agent->SetDestination(now);
}

engine::Routine NPCBehaviourNew::WatchTheWayCo() {
  for (;;) {
    co_await engine::Wait(1);
    ReaimAtMovedPlace();
    noWaySeconds_ = HasNoWay() ? noWaySeconds_ + 1 : 0;
    if (noWaySeconds_ < kGiveUpAfterSeconds) continue;
    noWaySeconds_ = 0;
    if (!inWorkMode) {
      // It cannot get home either: it leaves the park where it stands.
      if (CrowdManager* crowd = CrowdManager::Instance()) crowd->ReturnToPool(gameObject());
      co_return;
    }
    // Still short of its queue place: the establishment stops waiting for it.
    auto* ech = rideGameObject ? rideGameObject->GetComponent<EstablishmentCustomerHandler>()
                               : nullptr;
    if (PlaceWaitsForIt() && ech && ech->GiveUpPlace(*this)) MoveBack();
  }
}

}  // namespace fairground
