/*
 * Gives its object the camera's yaw each frame and keeps its own pitch and roll. It copies the
 * heading instead of aiming at the camera, so canvases under one camera stay parallel.
 */
#include "game/player/CanvasLookPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/ReferenceManager.h"

namespace fairground {

namespace {
// The reference manager's camera goes before the main one.
const engine::Transform* PlayerCamera() {
  if (auto* refs = ReferenceManager::Instance(); refs && refs->playerCam)
    return &refs->playerCam->transform();
  if (engine::Camera* cam = engine::Camera::main()) return &cam->transform();
  return nullptr;
}
}  // namespace

void CanvasLookPlayer::Update() {
  const engine::Transform* cam = PlayerCamera();
  if (!cam) return;
  engine::Vec3 own = transform().eulerAngles();
  transform().SetEulerAngles({own.x, cam->eulerAngles().y, own.z});
}

}  // namespace fairground
