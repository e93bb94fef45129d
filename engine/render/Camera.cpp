// Projection without matrices: a point goes into camera space through the inverse rotation and
// is scaled by the view's half-extent at its depth, which is all a pinhole camera needs here.
#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Depths closer to the camera plane than this are treated as this close, to keep clear of
// dividing by zero.
constexpr float kMinDepth = 1e-6f;
}  // namespace

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto* registry = engine->FindSystem<RenderRegistry>();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (c->gameObject().CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

void Camera::SetViewport(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Camera on '" + gameObject().name() + "': viewport " + std::to_string(width) + "x" +
               std::to_string(height) + " refused");
    return;
  }
  width_ = width;
  height_ = height;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 v = t.rotation().Inverse() * (world - t.position());
  float halfH;  // half the view's height at this depth
  if (orthographic) {
    halfH = orthographicSize;
  } else {
    float depth = std::fabs(v.z) < kMinDepth ? std::copysign(kMinDepth, v.z) : v.z;
    halfH = depth * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  }
  const float halfW = halfH * aspect();
  return {(v.x / halfW + 1) * 0.5f * static_cast<float>(width_),
          (v.y / halfH + 1) * 0.5f * static_cast<float>(height_), v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& t = transform();
  const float halfH =
      orthographic ? orthographicSize : screen.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  const float halfW = halfH * aspect();
  const Vec3 v{(screen.x / static_cast<float>(width_) * 2 - 1) * halfW,
               (screen.y / static_cast<float>(height_) * 2 - 1) * halfH, screen.z};
  return t.position() + t.rotation() * v;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Ray ray;
  ray.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Through the point at depth 1, so a zero near plane still gives a direction.
  ray.direction =
      orthographic
          ? transform().forward()
          : (ScreenToWorldPoint({screen.x, screen.y, 1}) - transform().position()).Normalized();
  return ray;
}

void Camera::OnEnable() { engine().GetSystem<RenderRegistry>().Add(*this); }

void Camera::OnDisable() {
  if (auto* registry = engine().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
