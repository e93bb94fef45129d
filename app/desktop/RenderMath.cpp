/*
 * Builds the camera's matrices for column vectors, where the right-hand factor of a product acts
 * first. ViewProjection takes the camera's world pose from PoseOf, inverts it with ViewMatrix and
 * puts a perspective or orthographic projection in front.
 */
#include "app/desktop/RenderMath.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace fairground::desktop {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p, float* wOut) const {
  const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  if (wOut) *wOut = w;
  // With w near zero the result is (0, 0, 0) instead of infinities, and a negative w flips the
  // signs, so callers that may pass such points must check w.
  const float inv = std::fabs(w) > 1e-12f ? 1.0f / w : 0.0f;
  return {x * inv, y * inv, z * inv};
}

Mat4 RotationMatrix(Quat q) {
  Mat4 r;
  // Each column is where the rotation sends one axis; the fourth row and column stay those of the
  // identity.
  const Vec3 axes[3] = {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()};
  for (int col = 0; col < 3; ++col) {
    r.at(0, col) = axes[col].x;
    r.at(1, col) = axes[col].y;
    r.at(2, col) = axes[col].z;
  }
  return r;
}

Mat4 ViewMatrix(Vec3 cameraPosition, Quat cameraRotation) {
  // Inverse of a rotation is its transpose; then undo the translation in camera space.
  const Mat4 rot = RotationMatrix(cameraRotation);
  Mat4 v;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) v.at(row, col) = rot.at(col, row);
  // An unrotated camera at (0, 0, -10) gets the translation (0, 0, 10): the world's origin lies at
  // depth 10.
  const Vec3 t = cameraRotation.Inverse() * (Vec3{} - cameraPosition);
  v.at(0, 3) = t.x;
  v.at(1, 3) = t.y;
  v.at(2, 3) = t.z;
  return v;
}

Mat4 PerspectiveMatrix(float fovDeg, float aspect, float n, float f) {
  const float cot = 1.0f / std::tan(fovDeg * 0.5f * engine::kDeg2Rad);
  Mat4 p;
  // A new Mat4 is the identity; left in place, its last 1 would make w the depth plus one.
  p.m.fill(0);
  p.at(0, 0) = cot / aspect;
  p.at(1, 1) = cot;
  // With n = 1 and f = 3 this row is 2z - 3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 / 3 = 1.
  p.at(2, 2) = (f + n) / (f - n);
  p.at(2, 3) = -2 * f * n / (f - n);
  p.at(3, 2) = 1;  // w is the depth along the camera's forward
  return p;
}

Mat4 OrthographicMatrix(float halfHeight, float aspect, float n, float f) {
  // Keeps the identity's last row, so w stays 1 and size does not change with depth.
  Mat4 p;
  p.at(0, 0) = 1.0f / (halfHeight * aspect);
  p.at(1, 1) = 1.0f / halfHeight;
  p.at(2, 2) = 2.0f / (f - n);
  p.at(2, 3) = -(f + n) / (f - n);
  return p;
}

Mat4 ViewProjection(const engine::Camera& camera) {
  const WorldPose pose = PoseOf(camera.transform());
  // Keeps near above zero and far beyond near, since the projections divide by f - n; a far plane
  // too close is replaced by near + 1000.
  const float nearPlane = camera.nearClipPlane > 1e-4f ? camera.nearClipPlane : 1e-4f;
  const float farPlane =
      camera.farClipPlane > nearPlane + 1e-3f ? camera.farClipPlane : nearPlane + 1000;
  const Mat4 proj =
      camera.orthographic
          ? OrthographicMatrix(camera.orthographicSize, camera.aspect(), nearPlane, farPlane)
          : PerspectiveMatrix(camera.fieldOfView, camera.aspect(), nearPlane, farPlane);
  return proj * ViewMatrix(pose.position, pose.rotation);
}

WorldPose PoseOf(const engine::Transform& transform) {
  // Root first: a short stack of the chain, then compose downwards.
  const engine::Transform* chain[32];
  int depth = 0;
  std::vector<const engine::Transform*> deep;  // only for unusually deep trees
  for (const engine::Transform* t = &transform; t; t = t->parent()) {
    if (depth < 32)
      chain[depth++] = t;
    else
      deep.push_back(t);
  }
  WorldPose pose;
  auto apply = [&pose](const engine::Transform& t) {
    // Position comes first: it needs the parent's rotation and scale, which the next two lines
    // overwrite with this transform's own.
    pose.position = pose.Apply(t.localPosition());
    pose.rotation = pose.rotation * t.localRotation();
    pose.scale = engine::Scale(pose.scale, t.localScale());
  };
  // Both lists run from child to root, so both are walked backwards, the deep one first: in a
  // chain of 34 it holds the root and the root's child.
  for (auto it = deep.rbegin(); it != deep.rend(); ++it) apply(**it);
  for (int i = depth - 1; i >= 0; --i) apply(*chain[i]);
  return pose;
}

}  // namespace fairground::desktop
