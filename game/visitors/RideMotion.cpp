#include "game/visitors/RideMotion.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace fairground {

namespace {

engine::Vec3 AxisOf(const std::string& axis) {
  if (axis == "y") return engine::Vec3::Up();
  if (axis == "z") return engine::Vec3::Forward();
  return engine::Vec3::Right();
}

float SmoothStep(float t) {
  t = engine::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Height of a drop tower's car over one pass, 0..1: a slow climb, a pause at the top, a fall,
// a small bounce and rest.
float DropHeight(float p) {
  if (p < 0.5f) return SmoothStep(p / 0.5f);
  if (p < 0.65f) return 1;
  if (p < 0.75f) {
    const float t = (p - 0.65f) / 0.1f;
    return 1 - t * t;
  }
  if (p < 0.9f) return 0.08f * std::sin((p - 0.75f) / 0.15f * engine::kPi);
  return 0;
}

}  // namespace

RideMotion::Pose RideMotion::PoseAt(float phase) const {
  const float p = phase - std::floor(phase);
  Pose pose;
  if (kind == "drop") {
    pose.localPosition = engine::Vec3::Up() * (amplitude * DropHeight(p));
  } else if (kind == "spin") {
    // Eases out of rest and back into it; a whole number of turns ends where it began.
    const float eased = p - std::sin(2 * engine::kPi * p) / (2 * engine::kPi);
    pose.localRotation = engine::Quat::AngleAxis(360.0f * turns * eased, AxisOf(axis));
  } else {
    // A swing that grows to full height mid-pass and settles back by its end.
    const float envelope = std::sin(engine::kPi * p);
    pose.localRotation = engine::Quat::AngleAxis(
        amplitude * envelope * std::sin(4 * engine::kPi * p), AxisOf(axis));
  }
  return pose;
}

void RideMotion::LateUpdate() {
  const auto* anim = gameObject().GetComponent<engine::Animator>();
  if (!anim || !anim->isActiveAndEnabled()) return;
  const Pose pose = PoseAt(anim->normalizedTime());
  transform().SetLocalPosition(pose.localPosition);
  transform().SetLocalRotation(pose.localRotation);
}

}  // namespace fairground
