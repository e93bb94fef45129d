// A box-shaped collider: ground slabs, stands, walls, trigger pads in front of build sites.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  ColliderSetting<Vec3> size = Vec3{1, 1, 1};  // local size, scaled by the object's lossy scale

  ColliderGeometry Geometry(Vec3 lossyScale) const override;
};

}  // namespace engine
