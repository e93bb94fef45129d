// Marks walkable ground for the navmesh: a box on this object (local centre and size, through the
// object's transform) whose top face agents may walk on. Paths, plazas and queue areas are these.
// The mesh is baked from the markup when the scene is first navigated; change it, then Rebake().
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavWalkable final : public Component {
 public:
  explicit NavWalkable(Vec3 size = {1, 1, 1}, Vec3 center = {}) : size_(size), center_(center) {}

  Vec3 size() const { return size_; }
  void SetSize(Vec3 size) { size_ = size; }
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center) { center_ = center; }

  // The box's local +Y face in world space, corners in order round the face.
  std::array<Vec3, 4> WorldTopFace() const;

 private:
  Vec3 size_;
  Vec3 center_;
};

}  // namespace engine
