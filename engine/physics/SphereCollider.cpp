// Sphere shape at world scale: a sphere stays round, so the largest scale axis wins.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderGeometry SphereCollider::Geometry(Vec3 s) const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  g.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return g;
}

}  // namespace engine
