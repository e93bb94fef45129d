// Top face of a walkable box in world space, for the navmesh bake.
#include "engine/navigation/NavWalkable.h"

#include "engine/core/GameObject.h"

namespace engine {

std::array<Vec3, 4> NavWalkable::WorldTopFace() const {
  const Transform& t = transform();
  const Vec3 h = size_ * 0.5f;
  return {t.TransformPoint(center_ + Vec3{-h.x, h.y, -h.z}),
          t.TransformPoint(center_ + Vec3{h.x, h.y, -h.z}),
          t.TransformPoint(center_ + Vec3{h.x, h.y, h.z}),
          t.TransformPoint(center_ + Vec3{-h.x, h.y, h.z})};
}

}  // namespace engine
