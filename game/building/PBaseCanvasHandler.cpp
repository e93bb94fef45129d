/*
 * Sets a panel's heading once at the start and then, if lookPlayer is set, turns it to the camera
 * on each update. propertyBase must be set before Start, the one place that reads it.
 */
#include "game/building/PBaseCanvasHandler.h"

#include "game/core/ReferenceManager.h"

namespace fairground {

void PBaseCanvasHandler::Start() {
  if (auto* refs = ReferenceManager::Instance()) playerCam = refs->playerCam;
  if (propertyBase) {
    transform().SetLocalEulerAngles({0, -180, 0});
  } else if (!lookPlayer) {
    // Decoration panels take the heading of what they belong to.
    const engine::Vec3 own = transform().eulerAngles();
    const engine::GameObject* parent = gameObject().parent();
    // A panel without a parent keeps its own yaw.
    const float yaw = parent ? parent->transform().eulerAngles().y : own.y;
    transform().SetEulerAngles({own.x, yaw, own.z});
  }
}

void PBaseCanvasHandler::Update() {
  if (!lookPlayer || !playerCam) return;
  const engine::Vec3 cam = playerCam->transform().position();
  // The target is given the panel's own height, so the panel turns without tilting.
  transform().LookAt({cam.x, transform().position().y, cam.z});
}

}  // namespace fairground
