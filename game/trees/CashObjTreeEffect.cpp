/*
 * Moves a note through three phases, each handing over to the next by flags: collect runs
 * FlyToSpot, rotate runs the circling in LateUpdate, and collect2 runs FlyIntoAvatar, which ends
 * by destroying the object. OnEnable prepares the first phase, delayed if waitToStartTime is not
 * zero. Both flights share val as their progress and the Ini_ pose as their starting point;
 * OneTime means that pose is still to be recorded.
 */
#include "game/trees/CashObjTreeEffect.h"

#include "engine/core/Engine.h"
#include "game/player/ActiveAvatar.h"

namespace fairground {

namespace {

// Lands exactly on `to` once the flight is complete, so the arrival test by x can hold.
engine::Vec3 LerpClamped(engine::Vec3 from, engine::Vec3 to, float t) {
  return t >= 1 ? to : engine::Lerp(from, to, t < 0 ? 0 : t);
}

}  // namespace

void CashObjTreeEffect::OnEnable() {
  // Taken on the first enable only: the scale is set to zero just below, so reading it again later
  // would make zero the size the note grows to.
  if (!scaleTaken_) {
    initialScale = transform().localScale();
    scaleTaken_ = true;
  }
  transform().SetLocalScale({});
  Obj avatar = ActiveAvatar();
  endPos2 = avatar;
  target = avatar;
  OneTime = true;
  orbitDistance = 1;
  orbitDegreesPerSec = 1080;
  if (waitToStartTime == 0) {
    collect = true;
  } else {
    collect = false;
    Invoke(&CashObjTreeEffect::WaitToStart, waitToStartTime);
  }
  // Any wait counts against this limit. With timeToLerp at 0.5 the phases need about 0.5 + 0.3 +
  // 0.25 = 1.05 s, which leaves under a second for waitToStartTime.
  Invoke(&CashObjTreeEffect::DestroyIt, kLifetime);
}

void CashObjTreeEffect::WaitToStart() { collect = true; }

void CashObjTreeEffect::DestroyIt() { engine().Destroy(gameObject()); }

void CashObjTreeEffect::RecordStartPose() {
  Ini_Pos = transform().position();
  Ini_Rot = transform().rotation();
  Ini_Scale = transform().localScale();
}

void CashObjTreeEffect::Update() {
  const float dt = engine().clock().deltaTime();
  if (collect) FlyToSpot(dt);
  if (collect2 && !collect) FlyIntoAvatar(dt);
}

void CashObjTreeEffect::FlyToSpot(float dt) {
  if (!endPos1) {
    // Its spot went with the burst: go straight on to the circling.
    collect = false;
    OneTime = true;
    rotate = true;
    val = 0;
    return;
  }
  const engine::Transform& spot = endPos1->transform();
  const engine::Vec3 at = spot.position();
  if (transform().position().x != at.x) {
    if (OneTime) {
      RecordStartPose();
      OneTime = false;
    }
    val += dt / timeToLerp;
    // The curve lifts the end point, not the note, so the lift is itself scaled by val: from
    // height 0 to a spot at 0, a curve value of 1 at val 0.5 puts the note at 0.5.
    const engine::Vec3 end{at.x, at.y + newCurve.Evaluate(val) * Max_Amplitude, at.z};
    transform().SetPosition(LerpClamped(Ini_Pos, end, val));
    transform().SetLocalScale(LerpClamped(Ini_Scale, initialScale, val));
    transform().SetRotation(engine::Quat::Slerp(Ini_Rot, spot.rotation(), engine::Clamp01(val)));
    return;
  }
  // FlyIntoAvatar uses the same val and OneTime: without this reset it would start from the old
  // pose with its progress already complete, and jump to the avatar.
  collect = false;
  OneTime = true;
  rotate = true;
  val = 0;
}

void CashObjTreeEffect::LateUpdate() {
  if (!rotate) return;
  const float dt = engine().clock().deltaTime();
  transform().Translate({0, kCirclingRise * dt, 0});
  Orbit();
  _passedTimeForRotation += dt;
  if (_passedTimeForRotation > kCirclingTime) {
    rotate = false;
    collect2 = true;
  }
}

void CashObjTreeEffect::Orbit() {
  if (!target) return;
  const engine::Vec3 centre = target->transform().position();
  // The first call puts the note orbitDistance from the avatar; a note almost at the centre has no
  // usable direction, so forward stands in and the division by zero is avoided.
  if (once) {
    engine::Vec3 away = transform().position() - centre;
    const float length = away.Length();
    away = length > 1e-6f ? away / length : engine::Vec3::Forward();
    transform().SetPosition(centre + away * orbitDistance);
    once = false;
  }
  transform().RotateAround(centre, engine::Vec3::Up(),
                           orbitDegreesPerSec * engine().clock().deltaTime());
  relativeDistance = transform().localPosition() - centre;
}

void CashObjTreeEffect::FlyIntoAvatar(float dt) {
  passedTime += dt;
  if (passedTime < 0.01f) return;
  if (!endPos2) {
    DestroyIt();
    return;
  }
  const engine::Transform& avatar = endPos2->transform();
  const engine::Vec3 at = avatar.position();
  if (transform().position().x == at.x) {
    DestroyIt();
    return;
  }
  if (OneTime) {
    RecordStartPose();
    OneTime = false;
  }
  val += dt / (timeToLerp * 0.5f);
  const engine::Vec3 end{at.x, at.y + newCurve.Evaluate(val) * Max_Amplitude, at.z};
  transform().SetPosition(LerpClamped(Ini_Pos, end, val));
  transform().SetRotation(engine::Quat::Slerp(Ini_Rot, avatar.rotation(), engine::Clamp01(val)));
  transform().SetLocalScale(LerpClamped(Ini_Scale, {}, val));
}

bool CashObjTreeEffect::CallOperation(std::string_view name, bool probeOnly) {
  static constexpr engine::NamedOperation<CashObjTreeEffect> kOps[] = {
      {"Orbit", &CashObjTreeEffect::Orbit},
      {"DestroyIt", &CashObjTreeEffect::DestroyIt},
      {"WaitToStart", &CashObjTreeEffect::WaitToStart},
  };
  return engine::DispatchOperation(this, name, kOps, probeOnly);
}

}  // namespace fairground
