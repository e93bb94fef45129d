// The park's two HUD indicators (satisfaction and the visitor counter) and the waiting lists of
// the three walk-in establishments (the Haunted House, Origano Deli and Feddys Bistro, ride
// numbers 5, 13 and 14), whose visitors wait outside until they are walked to the inner places.
// The game manager owns it and forwards its named operations; the state stays on the game
// manager, where the other parts of the park read it.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace fairground {

class GameManager;

class ParkIndicators {
 public:
  using Obj = engine::Ref<engine::GameObject>;

  explicit ParkIndicators(GameManager& gm) : gm_(gm) {}

  // The first frame's text: the value with " %".
  void ShowFirstSatisfactionText();
  // After a change: the value alone.
  void UpdateSatisfactionText();
  // Every 60 s the counter grows by each active establishment's visitors a minute plus 0.2 per
  // level above 1; it never shows below 0.
  engine::Routine CheckNumberOfCustomersCoAndSatisfaction();
  // A visitor left the park: the counter, floored at 0, as a whole number.
  void ShowVisitorCount();

  // The waiting list of a walk-in establishment; null for any other ride number.
  std::vector<Obj>* WaitingList(int rideNumber);
  const std::vector<Obj>* WaitingList(int rideNumber) const;
  // The inner places the i-th waiting visitor walks to; null for any other ride number.
  const std::vector<Obj>* InnerPlaces(int rideNumber) const;
  void AddToWaitingList(int rideNumber, engine::GameObject& visitor);
  void ClearWaitingList(int rideNumber);

  // 0.8 s later every waiting visitor of that establishment not yet sent inside and standing at
  // its queue place walks to the inner place of its index. A list longer than the places stops at
  // the last place.
  engine::Routine SetDestinationOfNPCAtFuelUp(int rideNumber);

  static bool IsWalkIn(int rideNumber) {
    return rideNumber == 5 || rideNumber == 13 || rideNumber == 14;
  }

 private:
  GameManager& gm_;
};

}  // namespace fairground
