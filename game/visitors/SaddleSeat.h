// A ride seat its riders sit on by the hips, a horse's saddle: the seat's point is where a
// seated rider's hips go, so a child sits on the saddle as high as an adult does. A seat without
// one takes the rider's feet (a rocket's or a gondola's floor).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace fairground {

class SaddleSeat final : public engine::Component {
 public:
  // Where `rider`'s origin goes in this seat's space: below the seat by the rider's seated hip
  // height (its rest hips less a thigh, at its own scale). The seat itself for a rider without
  // a body.
  engine::Vec3 RiderOrigin(const engine::GameObject& rider) const;
};

}  // namespace fairground
