// A capsule-shaped collider: the avatar's and the visitors' bodies, tree trunks.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
 public:
  ColliderSetting<float> radius = 0.5f;  // scaled by the larger of the two axes across the capsule
  ColliderSetting<float> height = 2.0f;  // end to end, caps included; scaled along its axis
  ColliderSetting<CapsuleDirection> direction = CapsuleDirection::Y;

  ColliderGeometry Geometry(Vec3 lossyScale) const override;
};

}  // namespace engine
