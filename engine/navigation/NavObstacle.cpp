// Corners of an obstacle box in world space, for the navmesh bake.
#include "engine/navigation/NavObstacle.h"

#include "engine/core/GameObject.h"

namespace engine {

std::array<Vec3, 8> NavObstacle::WorldCorners() const {
  const Transform& t = transform();
  const Vec3 h = size_ * 0.5f;
  std::array<Vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    out[i] = t.TransformPoint(center_ + local);
  }
  return out;
}

}  // namespace engine
