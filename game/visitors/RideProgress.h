// The start and end bookkeeping of a ride that its animation controller plays: the clip calls
// rideStart and RideEnd as each pass begins and ends, the work cycle asks it to start and to
// finish, and at the end of the last pass it stops the controller and puts the moving part back
// at rest.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace fairground {

class DonePropertyHandler;

class RideProgress : public engine::Component {
 public:
  engine::Ref<engine::Animator> rideAnimator;
  bool rideStarted = false;  // the ride is turning
  bool endTheRide = false;   // the work cycle has asked the ride to finish its pass
  engine::Ref<DonePropertyHandler> _donePropertyHandler;
  bool dontActiveRideFirstTime = false;  // the first start event has been seen

  void Start() override;

  void StartTheRideCall() { endTheRide = false; }
  // Animation events of the ride's clip.
  void rideStart();
  void RideEnd();

  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
