// On the avatar: raises the axe while the avatar stands at a tree that still has parts, and
// lowers it when the avatar walks away.
#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace fairground {

class TreeDetectionAnimHandler : public engine::Component {
 public:
  engine::Ref<engine::Animator> playerAnimator;
  bool inHand = false;
  float timePassed = 0;

  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Animator* AvatarAnimator();
};

}  // namespace fairground
