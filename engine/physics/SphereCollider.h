// A sphere-shaped collider: pick-up ranges, round trigger zones, rolling props.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  ColliderSetting<float> radius = 0.5f;  // scaled by the largest axis of the object's lossy scale

  ColliderGeometry Geometry(Vec3 lossyScale) const override;
};

}  // namespace engine
