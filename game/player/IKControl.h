// Bends an avatar's spine to follow a hand target, after the animation has posed the body.
#pragma once

#include "engine/core/GameObject.h"

namespace fairground {

class IKControl : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rightHandObj, spineBone;

  void LateUpdate() override;
};

}  // namespace fairground
