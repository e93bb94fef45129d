#include "game/visitors/RideProgress.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/building/DonePropertyHandler.h"

namespace fairground {

void RideProgress::Start() {
  DonePropertyHandler* dph = gameObject().GetComponentInParent<DonePropertyHandler>();
  if (!dph) return;
  _donePropertyHandler = dph;
  if (dph->rideAnimator) {
    rideAnimator = dph->rideAnimator;
    rideAnimator->ResetPlaybackTime();
    rideAnimator->SetEnabled(false);
  }
}

void RideProgress::StartTheRideCall() { endTheRide = false; }

void RideProgress::rideStart() {
  if (dontActiveRideFirstTime)
    rideStarted = true;
  else
    dontActiveRideFirstTime = true;
}

void RideProgress::RideEnd() {
  rideStarted = false;
  if (endTheRide && rideAnimator) rideAnimator->SetEnabled(false);
}

bool RideProgress::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<RideProgress> ops[] = {
      {"rideStart", &RideProgress::rideStart},
      {"RideEnd", &RideProgress::RideEnd},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
