// Hands the avatar's animation events (axe grab, cut start and end, axe put back, stop cutting)
// to the interaction detector, which sits on its own child object with its own trigger volume
// so that the avatar's other colliders do not report every zone to it a second time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace fairground {

class ObjectsDetector;

class AvatarAnimationEvents : public engine::Component {
 public:
  engine::Ref<ObjectsDetector> detector;

  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
