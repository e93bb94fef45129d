/*
 * Turns movement and animator state into limb poses in two stages. LateUpdate measures the step
 * since the last frame, smooths it into a speed, lets Choose pick a clip and moves pose_ towards
 * that clip's pose. WriteJoints then puts pose_ on the joint transforms, at once or later from
 * PrepareDraw, with jointsBehind_ marking a pose still to be written. OnEnable finds the animator,
 * resets the movement history and joins the render registry, which OnDisable leaves.
 */
#include "game/people/CharacterRig.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace fairground {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr int kRoundRocket = engine::Animator::ParameterId("roundrocket");
constexpr int kJoystick = engine::Animator::ParameterId("joystick");
constexpr int kSitIdle = engine::Animator::ParameterId("sitIdle");

// Faster than anyone walks or runs: a teleport (a goto, a visitor taken from the pool, seated on
// a moving ride), not a step.
constexpr float kTeleportSpeed = 12;
// How quickly the measured speed and the pose follow a change (seconds).
constexpr float kSpeedSmoothing = 0.12f;
constexpr float kPoseSmoothing = 0.08f;
constexpr float kIdleCycle = 3.2f;  // seconds per breath

// Asked before each GetBool, since a controller need not have all three parameters.
bool Has(const engine::Animator& a, int id) {
  const auto& c = a.controller();
  return c && c->ParameterIndex(id) >= 0;
}

}  // namespace

// The order of the tests is the priority: axe states, then the three flags, then speed. A person
// carried along by a ride therefore keeps the riding pose however fast it moves.
CharacterRig::Choice CharacterRig::Choose(const engine::Animator* animator, float groundSpeed) {
  Choice c;
  if (animator && animator->controller()) {
    const std::string_view state = animator->currentStateName();
    const float t = animator->normalizedTime();
    // The names must match the controller's states exactly, otherwise the axe clips fall through
    // to the tests below. Time past 1 holds the clip's last pose, as ClipPose clamps it.
    if (state == "Take Axe") return {CharacterClip::TakeAxe, t, 0};
    if (state == "Axe Swing") return {CharacterClip::AxeSwing, t, 0};
    if (state == "Put Axe") return {CharacterClip::PutAxe, t, 0};
    if (Has(*animator, kRoundRocket) && animator->GetBool(kRoundRocket))
      return {CharacterClip::Riding, 0, 0};
    if (Has(*animator, kJoystick) && animator->GetBool(kJoystick))
      return {CharacterClip::Joystick, 0, 0};
    if (Has(*animator, kSitIdle) && animator->GetBool(kSitIdle))
      return {CharacterClip::Seated, 0, 0};
  }
  if (groundSpeed < kWalkFrom) return c;
  // At 3.1 m/s the weight is (3.1 - 2.2) / 1.8 = 0.5, still labelled Walk; at 3.2 it is about
  // 0.56, so Run. The label does not make the pose jump, because LocomotionPose mixes both clips
  // by the weight.
  c.runWeight = engine::Clamp01((groundSpeed - kRunFrom) / (kRunFull - kRunFrom));
  c.clip = c.runWeight > 0.5f ? CharacterClip::Run : CharacterClip::Walk;
  return c;
}

void CharacterRig::OnEnable() {
  // A visitor's person is a scaled child of the object that has the controller.
  animator_ = gameObject().GetComponentInParent<engine::Animator>();
  // Forgets the old position, so moving the person while disabled does not count as a step.
  hasLast_ = false;
  speed_ = 0;
  engine().GetSystem<engine::RenderRegistry>().Add(*this);
}

void CharacterRig::OnDisable() {
  // This lookup can come back empty, so disabling also works with no registry left.
  if (auto* registry = engine().FindSystem<engine::RenderRegistry>()) registry->Remove(*this);
}

void CharacterRig::PrepareDraw() {
  if (jointsBehind_) WriteJoints();
}

void CharacterRig::LateUpdate() {
  const float dt = engine().clock().deltaTime();
  // Keeps the divisions by dt below valid. lastPosition_ stays as it was, so a move made during a
  // stopped clock is measured on the next running frame.
  if (dt <= 0) return;
  const Vec3 at = transform().position();
  float step = 0;
  if (hasLast_) {
    const Vec3 d = at - lastPosition_;
    // Height is left out, so going straight up or down does not move the legs.
    step = std::sqrt(d.x * d.x + d.z * d.z);
    // With a 0.02 s frame, anything over 0.24 m is dropped; otherwise the jump would spike the
    // speed and spin the stride.
    if (step / dt > kTeleportSpeed) step = 0;
  }
  lastPosition_ = at;
  hasLast_ = true;
  speed_ += (step / dt - speed_) * engine::Clamp01(dt / kSpeedSmoothing);

  Choice choice = Choose(animator_.get(), speed_);
  // Runs on under every clip and supplies the phase for breathing, sitting, riding and the
  // joystick, whose Choice carries phase 0.
  idlePhase_ = std::fmod(idlePhase_ + dt / kIdleCycle, 1.0f);
  CharacterPose target;
  if (choice.clip == CharacterClip::Walk || choice.clip == CharacterClip::Run) {
    const float stride = walkStride + (runStride - walkStride) * choice.runWeight;
    // Phase follows distance, not time: at weight 0.5 a cycle is 1.3 + 1.1 * 0.5 = 1.85 m, so a
    // 0.037 m step advances it by 0.02. Both strides must stay above zero.
    stridePhase_ = std::fmod(stridePhase_ + step / stride, 1.0f);
    target = LocomotionPose(stridePhase_, choice.runWeight, build);
  } else {
    const bool oneShot = choice.clip == CharacterClip::TakeAxe ||
                         choice.clip == CharacterClip::AxeSwing ||
                         choice.clip == CharacterClip::PutAxe;
    target = ClipPose(choice.clip, oneShot ? choice.phase : idlePhase_, build);
  }
  clip_ = choice.clip;
  // The swing follows its clip exactly (the cut lands on its frame); the rest ease in.
  const bool exact = clip_ == CharacterClip::AxeSwing;
  // A 0.02 s frame closes a quarter of the gap; from 0.08 s on, the clamp lands on the target
  // without overshooting.
  pose_ = exact ? target : BlendPose(pose_, target, engine::Clamp01(dt / kPoseSmoothing));
  if (poseEveryFrame)
    WriteJoints();
  else
    jointsBehind_ = true;
}

void CharacterRig::Apply(const CharacterPose& p) {
  // The next LateUpdate with time passing blends on from this pose, or replaces it during a swing.
  pose_ = p;
  WriteJoints();
}

void CharacterRig::WriteJoints() {
  jointsBehind_ = false;
  const CharacterPose& p = pose_;
  auto set = [this](CharacterJoint j, Vec3 offset, Quat rotation) {
    engine::GameObject* o = Joint(j);
    if (!o) return;
    // Offsets are added to the rest position, not to the current one, so repeated writes do not
    // drift.
    o->transform().SetLocalPosition(restPositions[static_cast<std::size_t>(j)] + offset);
    o->transform().SetLocalRotation(rotation);
  };
  // In the products below the right-hand turn applies first: the torso leans, then twists.
  // Opposite signs about z let one armOut value spread both arms. Elbow angles are negated and
  // knee angles are not, so forearms fold forward and shins back.
  const Vec3 x = Vec3::Right(), y = Vec3::Up(), z = Vec3::Forward();
  // A positive turn about x carries the top of an upright part forward and a hanging part back.
  set(CharacterJoint::Hips, {0, p.hipsBob - p.hipsDrop, 0}, Quat::Identity());
  set(CharacterJoint::Torso, {},
      Quat::AngleAxis(-p.torsoTwist, y) * Quat::AngleAxis(p.torsoForward, x));
  set(CharacterJoint::Head, {}, Quat::AngleAxis(p.headForward, x));
  set(CharacterJoint::ArmLeft, {},
      Quat::AngleAxis(-p.armOut[0], z) * Quat::AngleAxis(-p.armForward[0], x));
  set(CharacterJoint::ArmRight, {},
      Quat::AngleAxis(p.armOut[1], z) * Quat::AngleAxis(-p.armForward[1], x));
  set(CharacterJoint::ForearmLeft, {}, Quat::AngleAxis(-p.elbowBend[0], x));
  set(CharacterJoint::ForearmRight, {}, Quat::AngleAxis(-p.elbowBend[1], x));
  set(CharacterJoint::LegLeft, {}, Quat::AngleAxis(-p.legForward[0], x));
  set(CharacterJoint::LegRight, {}, Quat::AngleAxis(-p.legForward[1], x));
  set(CharacterJoint::ShinLeft, {}, Quat::AngleAxis(p.kneeBend[0], x));
  set(CharacterJoint::ShinRight, {}, Quat::AngleAxis(p.kneeBend[1], x));
}

}  // namespace fairground
