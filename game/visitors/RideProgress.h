// A ride's start and end bookkeeping: the work cycle asks it to start and to finish, the ride's
// animation clip reports each pass's start and end, and the ride's per-frame movers read
// rideStarted. The smallest form the work cycle needs; the ride motion extends it.
#pragma once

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

  // The ride stands still, rewound, until its first ride.
  void Start() override;
  // At the ride's start (the work cycle).
  void StartTheRideCall();
  // The ride's clip: a pass starts (the first one after creation is swallowed) and ends.
  void rideStart();
  void RideEnd();

  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
