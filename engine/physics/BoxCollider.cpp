// Box shape at world scale: the local size times the object's lossy scale.
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

ColliderGeometry BoxCollider::Geometry(Vec3 s) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                   std::fabs(size.z * s.z) * 0.5f};
  return g;
}

}  // namespace engine
