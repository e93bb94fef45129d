// Turns a part about its own z by a fixed step every frame (so faster at higher frame rates).
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class RotateSwing : public engine::Component {
 public:
  static constexpr float kDegreesPerFrame = -0.3f;
  void Update() override;
};

}  // namespace fairground
