// On the way into a walk-in establishment (the Haunted House, Origano Deli, Feddys Bistro): each
// visitor passing puts the visitor of the next reserved queue place on the establishment's
// waiting list, so the list follows the order of the places whoever passes first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace fairground {

class NPCBehaviourNew;

class NPC_Detector : public engine::Component {
 public:
  static constexpr float kListDelaySeconds = 0.1f;
  static constexpr int kPlaces = 3;  // a walk-in establishment has three queue places

  engine::Ref<NPCBehaviourNew> npcBehaviour;  // the last visitor that passed
  engine::Ref<engine::Animator> characterAnimator;  // not used
  int startIndex = 0;
  int avaliableIndex = -1;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  int IndexoFAvailableSpace();
  engine::Routine AddInListAfterDelay(int rideNumber, engine::Ref<engine::GameObject> visitor);
};

}  // namespace fairground
