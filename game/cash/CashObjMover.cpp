/*
 * Flies a brick to its target by a progress value, val, that runs from 0 to 1. OnEnable starts the
 * flight at once or after a wait, Update places the brick, and DestroyAutoRoutine removes it on
 * arrival or when its lifetime ends. The wait must be set before the brick is enabled, because
 * OnEnable reads it.
 */
#include "game/cash/CashObjMover.h"

#include "engine/core/Engine.h"

namespace fairground {

float CashCurve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    if (t > t1) continue;
    const auto& [t0, v0] = keys[i - 1];
    const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
    // Smooth step: with the default keys, t = 0.125 gives u = 0.25 and a height of about 0.156,
    // where a straight line would give 0.25.
    return engine::Lerp(v0, v1, u * u * (3 - 2 * u));
  }
  return keys.back().second;
}

void CashObjMover::OnEnable() {
  OneTime = true;
  if (waitToStartTime != 0) {
    collect = false;
    StartCoroutine(WaitToStart());
  } else {
    collect = true;
  }
  // The lifetime includes the wait: after a 1 s wait, 2 s remain for the flight.
  Invoke(&CashObjMover::DestroyAutoRoutine, kLifetime);
}

engine::Routine CashObjMover::WaitToStart() {
  co_await engine::Wait(waitToStartTime);
  collect = true;
}

void CashObjMover::DestroyAutoRoutine() {
  // Arrival and the lifetime timer both end here, so the flag keeps the brick from being destroyed
  // twice.
  if (destroyed_) return;
  destroyed_ = true;
  engine().Destroy(gameObject());
}

void CashObjMover::Update() {
  if (!collect || destroyed_) return;
  // Arrival goes by progress: a brick that starts in line with its target still flies, and
  // float rounding in the last step cannot keep it alive.
  if (arrived_) {
    DestroyAutoRoutine();
    return;
  }
  const engine::Vec3 target = endPos ? endPos->transform().position() : endPosVector;
  if (OneTime) {
    OneTime = false;
    // The start pose is read on the first moving frame, so a move made during the wait still
    // counts.
    Ini_Pos = transform().position();
    Ini_Rot = transform().rotation();
  }
  val += timeToLerp > 0 ? engine().clock().deltaTime() / timeToLerp : 1;
  const float t = engine::Clamp01(val);
  if (t >= 1) {
    transform().SetPosition(target);
    // The brick stays at the target for this frame and is destroyed by the next Update.
    arrived_ = true;
  } else {
    // The lift is added to the target, so the blend scales it by t as well: at t = 0.5 the default
    // curve gives 1, which raises the brick by half of Max_Amplitude.
    const engine::Vec3 lifted{target.x, target.y + newCurve.Evaluate(t) * Max_Amplitude, target.z};
    transform().SetPosition(engine::Lerp(Ini_Pos, lifted, t));
  }
  if (endPos)
    transform().SetRotation(engine::Quat::Slerp(Ini_Rot, endPos->transform().rotation(), t));
}

bool CashObjMover::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<CashObjMover> ops[] = {
      {"DestroyAutoRoutine", &CashObjMover::DestroyAutoRoutine},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
