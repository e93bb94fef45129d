// The player camera: keeps behind and above the avatar with damped turning and height, frames
// the park side-on during the level-up camera move, and zooms its field of view in and back.
#pragma once

#include "engine/core/GameObject.h"
#include "game/core/ContentFields.h"

namespace engine {
class Camera;
}

namespace fairground {

class CameraFollowScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float distance = 10;
  float height = 5;
  float rotationDamping = 3;
  float heightDamping = 2;
  float changeAngle = 0;
  float lerpDuration = 2, startValue = 40, endValue = 50;  // kept for the scene; unused
  float valueToLerp = 0;
  float startFOV = 0;

  // What content sets from game.json "cameraFollow". The park's camera rides 24 above and 14
  // behind the avatar, looks at a point 1 above its feet and keeps its heading (no turning
  // damping): that is the view the game shows. 10 and 5 above are the code defaults, for a camera
  // no content tunes.
  static ContentFieldList<CameraFollowScript> ContentFields() {
    static constexpr ContentField<CameraFollowScript> kFields[] = {
        {"distance", &CameraFollowScript::distance},
        {"height", &CameraFollowScript::height},
        {"rotationDamping", &CameraFollowScript::rotationDamping},
        {"heightDamping", &CameraFollowScript::heightDamping},
        {"changeAngle", &CameraFollowScript::changeAngle}};
    return kFields;
  }

  void LateUpdate() override;

  // Field of view from its current value to `endValue` over `duration` seconds; the start
  // argument is ignored: the zoom always starts where the camera is.
  engine::Routine LerpCameraFieldOfView(float start, float end, float duration);
  // Back to the angle held before the last zoom, over 0.8 s.
  void LerpCameraFieldOfView2();

  engine::Camera* camera() const;

  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
