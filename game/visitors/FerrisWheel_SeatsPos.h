// Keeps a seat of the Millenium Wheel hanging straight down whatever the wheel's angle.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class FerrisWheel_SeatsPos : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace fairground
