// Keeps an object in the park at the point the camera sees just beside the HUD cash box, where
// flying cash heads for.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class DummyPositionCheck : public engine::Component {
 public:
  void Update() override;
};

}  // namespace fairground
