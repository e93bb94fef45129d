/*
 * Both conversions go through the same camera frame, one combining its two axes and the other
 * projecting onto them.
 */
#include "game/player/JoystickMapping.h"

#include "engine/core/GameObject.h"

namespace fairground {

CameraGroundFrame CameraGroundFrame::Of(const engine::GameObject* camera) {
  engine::Vec3 forward = engine::Vec3::Forward();
  if (camera) {
    engine::Vec3 f = camera->transform().forward();
    f.y = 0;
    // Too short a ground vector has no usable heading, so the world's forward stays.
    if (f.SqrLength() > 1e-12f) forward = f.Normalized();
  }
  // A camera facing (0, 0, 1) gets (1, 0, 0) as its right.
  return {forward, {forward.z, 0, -forward.x}};
}

engine::Vec3 JoystickDirection(const engine::GameObject* camera, engine::Vec2 axes) {
  const CameraGroundFrame f = CameraGroundFrame::Of(camera);
  return f.forward * axes.y + f.right * axes.x;
}

engine::Vec2 JoystickAxesTowards(const engine::GameObject* camera, engine::Vec3 direction) {
  const CameraGroundFrame f = CameraGroundFrame::Of(camera);
  direction.y = 0;
  direction = direction.Normalized();
  const engine::Vec2 axes{engine::Dot(direction, f.right), engine::Dot(direction, f.forward)};
  const float length = axes.Length();
  return length > 1e-6f ? axes / length : engine::Vec2{0, 1};
}

}  // namespace fairground
