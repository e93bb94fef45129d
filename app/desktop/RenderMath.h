// The matrices the desktop renderer hands to GL, built so that a world point lands on the same
// pixel as engine::Camera::WorldToScreenPoint puts it: taps, world panels and the 3D picture must
// agree. Column-major, as GL reads them.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace fairground::desktop {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const;
  // The point through the matrix with the perspective divide; w is returned separately.
  engine::Vec3 TransformPoint(engine::Vec3 p, float* w = nullptr) const;
};

Mat4 RotationMatrix(engine::Quat q);
// World from camera inverted: camera space is X right, Y up, Z forward (depth), like the engine.
Mat4 ViewMatrix(engine::Vec3 cameraPosition, engine::Quat cameraRotation);
// Camera space to GL clip space; depth maps near..far to -1..1. Left-handed in, left-handed out,
// so nothing is mirrored.
Mat4 PerspectiveMatrix(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
Mat4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane);
// Projection times view for a camera, at its own viewport's aspect.
Mat4 ViewProjection(const engine::Camera& camera);

// A transform's world position, rotation and scale in one walk up the parent chain, composed
// exactly as engine::Transform does (scale is the product of the chain, not a sheared matrix).
struct WorldPose {
  engine::Vec3 position;
  engine::Quat rotation;
  engine::Vec3 scale{1, 1, 1};

  engine::Vec3 Apply(engine::Vec3 local) const {
    return position + rotation * engine::Scale(scale, local);
  }
};
// O(depth of the parent chain), against O(depth squared) for position() + rotation() + scale.
WorldPose PoseOf(const engine::Transform& transform);

}  // namespace fairground::desktop
