// Box shape at world scale: the local size times the object's lossy scale.
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

ColliderGeometry BoxCollider::Geometry(Vec3 s) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  const Vec3& local = size;
  g.halfExtents = {std::fabs(local.x * s.x) * 0.5f, std::fabs(local.y * s.y) * 0.5f,
                   std::fabs(local.z * s.z) * 0.5f};
  return g;
}

}  // namespace engine
