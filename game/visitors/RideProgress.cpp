/*
 * Tracks whether a ride pass is under way, with rideStart and RideEnd reachable by name through
 * CallOperation. Start finds the property and its animator and leaves that animator off. RideEnd
 * switches it off again once endTheRide is up, then returns certain rides' parts to rest.
 */
#include "game/visitors/RideProgress.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/building/DonePropertyHandler.h"

namespace fairground {

void RideProgress::Start() {
  auto* dph = gameObject().GetComponentInParent<DonePropertyHandler>();
  if (!dph) return;
  _donePropertyHandler = dph;
  if (engine::Animator* anim = dph->rideAnimator.get()) {
    rideAnimator = anim;
    // The ride stands still until its first ride.
    anim->ResetPlaybackTime();
    anim->SetEnabled(false);
  }
}

void RideProgress::rideStart() {
  // The clip's first pass after creation is not a ride yet.
  if (dontActiveRideFirstTime)
    rideStarted = true;
  else
    dontActiveRideFirstTime = true;
}

void RideProgress::RideEnd() {
  rideStarted = false;
  engine::Animator* anim = rideAnimator.get();
  // Until endTheRide is up, a finished pass only clears rideStarted and the animator plays on, so
  // one ride can span several passes.
  if (!endTheRide || !anim) return;
  anim->SetEnabled(false);
  DonePropertyHandler* dph = _donePropertyHandler.get();
  if (!dph) return;
  switch (dph->propertyType) {
    // Here the second animated part is straightened, if there is one; the other two cases reset
    // the animator's own transform.
    case PropertyType::TopSpin:
      if (dph->animateParts.size() > 1 && dph->animateParts[1])
        dph->animateParts[1]->transform().SetLocalRotation(engine::Quat::Identity());
      break;
    case PropertyType::DropTower:
      anim->transform().SetLocalPosition(engine::Vec3::Zero());
      break;
    case PropertyType::PirateShip:
      anim->transform().SetLocalRotation(engine::Quat::Identity());
      break;
    default:
      break;
  }
}

bool RideProgress::CallOperation(std::string_view name, bool probeOnly) {
  static constexpr engine::NamedOperation<RideProgress> kOps[] = {
      {"rideStart", &RideProgress::rideStart}, {"RideEnd", &RideProgress::RideEnd}};
  return engine::DispatchOperation(this, name, kOps, probeOnly);
}

}  // namespace fairground
