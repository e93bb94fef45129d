// How an animation controller hands its root motion to whatever moves the object. A component
// that implements this (a physics body, for instance) takes the motion; without one the
// controller moves the transform itself.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
  // `velocity` is the world-space velocity the animation asks for this frame.
  virtual void ApplyRootMotion(Vec3 velocity, float dt) = 0;
};

}  // namespace engine
