/*
 * Each late update derives a damped yaw and height from the target, places the camera behind it
 * and aims at a point changeAngle above its position. While the game manager's moveCamForAnim is
 * set, the position is eased as well and the yaw is fixed. The zoom routine works apart from this,
 * sharing only startFOV with the call that reverses it.
 */
#include "game/player/CameraFollowScript.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"

namespace fairground {

namespace {
// Goes the short way round: from 350 to 10 at t = 0.5 gives 360, not 180.
float LerpAngle(float a, float b, float t) {
  return a + engine::DeltaAngle(a, b) * engine::Clamp01(t);
}
}  // namespace

engine::Camera* CameraFollowScript::camera() const {
  return gameObject().GetComponent<engine::Camera>();
}

void CameraFollowScript::LateUpdate() {
  if (!target) return;
  const float dt = engine().clock().deltaTime();
  engine::Transform& me = transform();
  const engine::Transform& t = target->transform();

  float yaw = LerpAngle(me.eulerAngles().y, t.eulerAngles().y, rotationDamping * dt);
  float y = engine::Lerp(me.position().y, t.position().y + height, heightDamping * dt);
  engine::Vec3 back = engine::Quat::Euler(0, yaw, 0) * engine::Vec3::Forward() * distance;
  engine::Vec3 p = t.position() - back;
  engine::Vec3 lookAt = t.position() + engine::Vec3{0, changeAngle, 0};

  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->moveCamForAnim) {
    me.SetPosition({p.x, y, p.z});
    me.LookAt(lookAt);
  } else {
    me.SetPosition(engine::Lerp(me.position(), engine::Vec3{p.x, y, p.z}, 5 * dt));
    me.LookAt(lookAt);
    // LookAt runs first for its pitch; then only the yaw is replaced.
    engine::Vec3 e = me.eulerAngles();
    me.SetEulerAngles({e.x, -90, e.z});
  }
}

engine::Routine CameraFollowScript::LerpCameraFieldOfView(float, float end, float duration) {
  engine::Camera* cam = camera();
  if (!cam) co_return;
  float from = cam->fieldOfView;
  // Remembered for LerpCameraFieldOfView2, which zooms back to it.
  startFOV = from;
  float elapsed = 0;
  while (elapsed < duration) {
    valueToLerp = engine::Lerp(from, end, elapsed / duration);
    // The camera is fetched again after each suspension, since it may have gone in the meantime.
    if (engine::Camera* c = camera()) c->fieldOfView = valueToLerp;
    elapsed += engine().clock().deltaTime();
    co_await engine::NextFrame();
  }
}

void CameraFollowScript::LerpCameraFieldOfView2() {
  engine::Camera* cam = camera();
  if (!cam) return;
  // startFOV is passed by value before the routine overwrites it with the present angle, so a
  // further call zooms the other way.
  StartCoroutine(LerpCameraFieldOfView(cam->fieldOfView, startFOV, 0.8f));
}

bool CameraFollowScript::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<CameraFollowScript> ops[] = {
      {"LerpCameraFieldOfView2", &CameraFollowScript::LerpCameraFieldOfView2}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
