// Holds a hanging bucket (a lantern, a basket) at its place on its parent and level in the
// world, whatever the parent does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fairground {

class BucketMotion : public engine::Component {
 public:
  engine::Vec3 initPos{};  // the local position on the first frame

  void Start() override;
  void Update() override;
};

}  // namespace fairground
