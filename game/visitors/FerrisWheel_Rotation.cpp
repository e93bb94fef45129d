/*
 * Each frame, turns the wheel when the ride's progress flags, the fuel flag and the
 * establishment's own wheel flag all allow it. A missing establishment or progress object simply
 * means no turning.
 */
#include "game/visitors/FerrisWheel_Rotation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/RideProgress.h"

namespace fairground {

void FerrisWheel_Rotation::OnEnable() {
  Invoke(&FerrisWheel_Rotation::StopMiliniumAnimationForcefully, 2);
}

void FerrisWheel_Rotation::Start() {
  ech = gameObject().GetComponentInParent<EstablishmentCustomerHandler>();
}

void FerrisWheel_Rotation::StopMiliniumAnimationForcefully() {
  if (EstablishmentCustomerHandler* e = ech.get()) e->miliniumWheelRotation = false;
}

bool FerrisWheel_Rotation::Turning() const {
  const RideProgress* rp = rpProgress.get();
  const EstablishmentCustomerHandler* e = ech.get();
  return rp && e && !rp->endTheRide && rp->rideStarted && !e->outOfFuel &&
         e->miliniumWheelRotation;
}

void FerrisWheel_Rotation::Update() {
  // Scaled by frame time: at the default speed of 12, a full turn takes 30 seconds at any frame
  // rate.
  if (Turning()) transform().Rotate({0, 0, speed * engine().clock().deltaTime()});
}

}  // namespace fairground
