// Marks a solid box agents must walk round (a stand, a ride's base, a fence, a tree trunk): the
// bake cuts its footprint, widened by the agent radius, out of the walkable ground. Baked, not
// carved at run time: change it, then Rebake().
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavObstacle final : public Component {
 public:
  explicit NavObstacle(Vec3 size = {1, 1, 1}, Vec3 center = {}) : size_(size), center_(center) {}

  Vec3 size() const { return size_; }
  void SetSize(Vec3 size) { size_ = size; }
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }

  // The eight corners in world space; bit 0 of the index is +X, bit 1 +Y, bit 2 +Z.
  std::array<Vec3, 8> WorldCorners() const;

 private:
  Vec3 size_;
  Vec3 center_;
};

}  // namespace engine
