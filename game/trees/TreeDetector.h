// The axe's hit detector: switched on by the swing animation, it cuts one part of the tree the
// blade meets while the avatar is swinging, then switches itself off.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class TreeDetector : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace fairground
