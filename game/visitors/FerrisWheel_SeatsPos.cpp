#include "game/visitors/FerrisWheel_SeatsPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace fairground {

void FerrisWheel_SeatsPos::LateUpdate() {
  const engine::GameObject* arm = gameObject().parent();
  if (!arm) return;
  // The turn that brings the arm's downward side onto the world's down, applied in the arm's own
  // frame. Read as a local rotation on its own it only hangs the seat while the wheel faces
  // along the world's z; the park turns its wheels to face the avenue.
  const engine::Quat armWorld = arm->transform().rotation();
  const engine::Quat toDown =
      engine::Quat::FromToRotation(-(armWorld * engine::Vec3::Up()), engine::Vec3::Down());
  transform().SetLocalRotation(armWorld.Inverse() * toDown * armWorld);
}

}  // namespace fairground
