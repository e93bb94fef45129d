// An establishment's work cycle: it owns the queue places, the visitors sent to it and its seats.
// When every place is reserved and every visitor has arrived it runs the ride (or the meal) for
// rideTime with the visitors seated or hidden, then frees the places, sends the visitors home
// and asks the establishment to lay its takings out as cash bricks. An empty tank holds the
// start; the visitors wait.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ContentFields.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace fairground {

class DonePropertyHandler;
class NPCBehaviourNew;
class QueueStatus;
class RideProgress;

class EstablishmentCustomerHandler : public engine::Component {
 public:
  using Obj = engine::Ref<engine::GameObject>;
  // The end flag goes up this long before the release, so the ride finishes its pass.
  static constexpr float kEndingSeconds = 5;

  PropertyType propertyType = PropertyType::JoystickArcade;
  std::string rideName;
  engine::Ref<DonePropertyHandler> donePropertyHandler;
  float rideTime = 30;  // seconds from a ride's start to its release
  std::vector<Obj> queuePlaces;
  std::vector<Obj> playersListed;
  std::vector<Obj> rideSeats;
  std::vector<Obj> rideAnimObjects;
  int spaceAvailableCount = 0;
  bool canStartWork = false;
  bool disappearanceAllowed = false;
  bool hasRideAnimator = false;
  engine::Ref<RideProgress> rProgress;
  bool scriptBasedRides = false;
  bool outOfFuel = false;  // set by the fuel tank when it runs dry
  bool areNPC_Waitng = false;  // not read
  bool miliniumWheelRotation = false;
  engine::Ref<engine::AudioSource> crowdSound, rideStartSound, ridePlaySound;
  Obj resturantNPC;
  int npcCounter = 0;

  // What content sets from park/visitors.json, per establishment kind.
  static ContentFieldList<EstablishmentCustomerHandler> ContentFields() {
    using E = EstablishmentCustomerHandler;
    static constexpr ContentField<E> kFields[] = {
        {"rideTime", &E::rideTime},
        {"disappearanceAllowed", &E::disappearanceAllowed},
        {"hasRideAnimator", &E::hasRideAnimator},
        {"scriptBasedRides", &E::scriptBasedRides},
        {"rideName", &E::rideName}};
    return kFields;
  }

  void OnEnable() override;

  void SetRidesNames();
  // After a reservation (no place) or an arrival (its place): recounts the free places and,
  // with every visitor there, may start the ride at once.
  void UpdateQueueStatus(QueueStatus* place);
  void PlayAnimAccordingToRide(bool playAnim);
  void ChangeRidersAnimationAtOutOFFuel(bool rideStatus);

  // A visitor that cannot reach its place gives it back: it leaves the list and the place is
  // free again. False when the visitor holds no place here.
  bool GiveUpPlace(NPCBehaviourNew& visitor);
  // Seconds of fuel left in the tank.
  float FuelSecondsLeft() const;
  // Between a ride's start and its release.
  bool rideRunning() const { return rideRunning_; }

 private:
  engine::Routine InWorkModeCo(bool startedNow);
  // The readiness check: starts the ride when every visitor is there and there is fuel.
  bool StartRideIfReady();
  void Release();
  int CountFreePlaces() const;
  void SetRideAnimator(bool run);
  void TellRide(const char* what, int visitors);

  engine::RoutineId cycle_ = 0;
  bool waiting_ = false;  // the cycle is in its one-second poll
  bool rideRunning_ = false;
};

}  // namespace fairground
