// Capsule shape at world scale: the axis scales the height, the other two the radius.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderGeometry CapsuleCollider::Geometry(Vec3 s) const {
  const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  const int axis = static_cast<int>(direction.get());
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  g.axis = axis;
  g.radius = std::fabs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // Never shorter than its own caps.
  g.height = std::max(std::fabs(height) * scale[axis], 2 * g.radius);
  return g;
}

}  // namespace engine
