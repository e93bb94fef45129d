// A queue place in front of an establishment: the crowd manager reserves it for one visitor,
// the visitor's arrival stops it there and tells the establishment, and the work cycle frees it
// when the ride is over. At a walk-in establishment the arrival also walks the waiting visitors
// on to the inner places while there is fuel for a few more seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace fairground {

class EstablishmentCustomerHandler;

class QueueStatus : public engine::Component {
 public:
  // A walk-in establishment sends visitors inside only with this much fuel left.
  static constexpr float kFuelSecondsToGoInside = 5;
  static constexpr float kBodyDelaySeconds = 3;

  bool occupied = false;
  bool movedToFinalDestination = false;
  bool isResturant = false, stopTriggerStay = false;  // not read
  engine::Ref<EstablishmentCustomerHandler> _ECH;
  engine::Ref<engine::GameObject> registeredCharacter;
  int huntedHouseIndex = 0, feddyBistrondex = 0, orianoIndex = 0;  // not read

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  engine::Routine AddRigidbodyCo();

 private:
  EstablishmentCustomerHandler* Establishment();
};

}  // namespace fairground
