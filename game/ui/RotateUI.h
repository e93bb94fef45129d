// A spinning icon: turns about its own z axis at 20° a second, clockwise on screen.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class RotateUI : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = -20;
  void Update() override;
};

}  // namespace fairground
