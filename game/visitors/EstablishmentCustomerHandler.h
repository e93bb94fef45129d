// An establishment's work cycle: it serves its visitors for a ride (or a meal) and then asks the
// establishment to lay its takings out as cash bricks. Until the park has visitors, each cycle
// runs on the ride's clock alone, so takings still reach the pile once per ride.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class EstablishmentCustomerHandler : public engine::Component {
 public:
  float rideTime = 30;     // seconds from a ride's start to its release
  bool outOfFuel = false;  // set by the fuel tank when it runs dry

  void OnEnable() override;

 private:
  engine::Routine WorkCycle();
  void Release();
};

}  // namespace fairground
