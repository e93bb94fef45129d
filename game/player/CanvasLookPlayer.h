// Turns a floating world panel (progress bars, price tags) to face the player camera's heading.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class CanvasLookPlayer : public engine::Component {
 public:
  void Update() override;
};

}  // namespace fairground
