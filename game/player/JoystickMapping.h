// The joystick seen from the player camera: up the stick walks the way the camera looks
// (flattened onto the ground), right walks to the camera's right. The avatar's controller turns
// axes into a direction with it, and the runner turns a direction into axes with it, so the two
// can never disagree.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace fairground {

struct CameraGroundFrame {
  engine::Vec3 forward;  // unit length, on the ground
  engine::Vec3 right;    // (forward.z, 0, -forward.x): a quarter turn clockwise from above

  // The world's forward without a camera, or for one looking straight down.
  static CameraGroundFrame Of(const engine::GameObject* camera);
};

// forward × v + right × h: the walk the stick asks for (as long as the stick is pushed).
engine::Vec3 JoystickDirection(const engine::GameObject* camera, engine::Vec2 axes);
// Unit axes that walk along `direction` (its height ignored); straight up the stick when the
// direction has no length on the ground.
engine::Vec2 JoystickAxesTowards(const engine::GameObject* camera, engine::Vec3 direction);

}  // namespace fairground
