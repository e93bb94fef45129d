#include "game/people/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace fairground {

namespace {

constexpr float kTau = 2 * engine::kPi;

float Wave(float phase) { return std::sin(kTau * phase); }

float SmoothStep(float t) {
  t = engine::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// A stride: each leg swings through `legSwing` either way, the opposite arm with it; the knee of
// the leg swinging through bends, and the hips rise twice a cycle.
CharacterPose Stride(float phase, float legSwing, float armSwing, float knee, float elbow,
                     float bob, float lean) {
  CharacterPose p;
  const float s = Wave(phase);
  p.legForward[0] = legSwing * s;
  p.legForward[1] = -legSwing * s;
  p.armForward[0] = -armSwing * s;
  p.armForward[1] = armSwing * s;
  // A knee bends while its foot is carried forward (the leg's swing is rising).
  const float c = std::cos(kTau * phase);
  p.kneeBend[0] = knee * std::max(0.0f, c) + 5;
  p.kneeBend[1] = knee * std::max(0.0f, -c) + 5;
  p.elbowBend[0] = p.elbowBend[1] = elbow;
  p.armOut[0] = p.armOut[1] = 4;
  p.hipsBob = bob * std::fabs(c);
  p.torsoForward = lean;
  p.torsoTwist = 6 * s;
  return p;
}

// Seated on a bench or a ride's seat: thighs level, shins hanging, hips at the knees' height
// so the feet reach the floor in front of the seat.
CharacterPose Sitting(const CharacterBuild& build) {
  CharacterPose p;
  p.legForward[0] = p.legForward[1] = 85;
  p.kneeBend[0] = p.kneeBend[1] = 85;
  p.hipsDrop = build.thigh;  // down by the thigh's length
  p.armForward[0] = p.armForward[1] = 25;
  p.elbowBend[0] = p.elbowBend[1] = 35;
  return p;
}

// Right arm only: the axe goes up over the shoulder and comes down in front.
CharacterPose Axe(float forward, float elbow, float lean) {
  CharacterPose p;
  p.armForward[1] = forward;
  p.elbowBend[1] = elbow;
  p.armForward[0] = 15;
  p.elbowBend[0] = 20;
  p.torsoForward = lean;
  p.torsoTwist = -0.08f * forward;
  p.legForward[0] = 12;
  p.legForward[1] = -8;
  p.kneeBend[0] = 10;
  p.kneeBend[1] = 8;
  return p;
}

}  // namespace

CharacterPose ClipPose(CharacterClip clip, float phase, const CharacterBuild& build) {
  switch (clip) {
    case CharacterClip::Idle: {
      CharacterPose p;
      const float s = Wave(phase);  // a slow breath
      p.hipsBob = 0.008f * s;
      p.armForward[0] = p.armForward[1] = 2 * s;
      p.armOut[0] = p.armOut[1] = 5;
      p.elbowBend[0] = p.elbowBend[1] = 8;
      p.headForward = -2 * s;
      return p;
    }
    case CharacterClip::Walk:
      return Stride(phase, 26, 22, 35, 12, 0.035f, 3);
    case CharacterClip::Run:
      return Stride(phase, 42, 40, 75, 80, 0.07f, 12);
    case CharacterClip::TakeAxe: {
      // Reaching over the shoulder for the axe on the back.
      const float t = SmoothStep(phase);
      return Axe(150 * t, 60 * t, 0);
    }
    case CharacterClip::AxeSwing: {
      // Up until a third of the way, then the chop, then held low while the cut lands.
      const float t = engine::Clamp01(phase);
      const float up = 160, down = 50;
      float forward;
      if (t < 0.33f)
        forward = up;
      else if (t < 0.5f)
        forward = up + (down - up) * SmoothStep((t - 0.33f) / 0.17f);
      else
        forward = down;
      const float lean = t < 0.33f ? -6 : (t < 0.5f ? -6 + 26 * SmoothStep((t - 0.33f) / 0.17f)
                                                    : 20 * (1 - SmoothStep((t - 0.5f) / 0.5f)));
      return Axe(forward, forward > 100 ? 50 : 10, lean);
    }
    case CharacterClip::PutAxe: {
      const float t = SmoothStep(phase);
      return Axe(150 * (1 - t), 60 * (1 - t), 0);
    }
    case CharacterClip::Seated: {
      CharacterPose p = Sitting(build);
      p.headForward = 3 * Wave(phase);
      return p;
    }
    case CharacterClip::Riding: {
      // Hands up and waving.
      CharacterPose p = Sitting(build);
      const float s = Wave(phase);
      p.armForward[0] = 150 + 12 * s;
      p.armForward[1] = 150 - 12 * s;
      p.armOut[0] = p.armOut[1] = 18;
      p.elbowBend[0] = p.elbowBend[1] = 15;
      p.torsoForward = -8;
      p.headForward = -10;
      return p;
    }
    case CharacterClip::Joystick: {
      // Standing at the machine, both hands on the stick and buttons, jiggling.
      CharacterPose p;
      const float s = Wave(phase);
      p.armForward[0] = 55 + 6 * s;
      p.armForward[1] = 55 - 6 * s;
      p.armOut[0] = p.armOut[1] = -8;
      p.elbowBend[0] = p.elbowBend[1] = 40;
      p.torsoForward = 10;
      p.headForward = 12;
      p.hipsBob = 0.01f * std::fabs(s);
      return p;
    }
  }
  return {};
}

CharacterPose LocomotionPose(float phase, float runWeight, const CharacterBuild& build) {
  const float w = engine::Clamp01(runWeight);
  if (w <= 0) return ClipPose(CharacterClip::Walk, phase, build);
  if (w >= 1) return ClipPose(CharacterClip::Run, phase, build);
  return BlendPose(ClipPose(CharacterClip::Walk, phase, build),
                   ClipPose(CharacterClip::Run, phase, build), w);
}

CharacterPose BlendPose(const CharacterPose& a, const CharacterPose& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  CharacterPose p;
  p.hipsDrop = mix(a.hipsDrop, b.hipsDrop);
  p.hipsBob = mix(a.hipsBob, b.hipsBob);
  p.torsoForward = mix(a.torsoForward, b.torsoForward);
  p.torsoTwist = mix(a.torsoTwist, b.torsoTwist);
  p.headForward = mix(a.headForward, b.headForward);
  for (int i = 0; i < 2; ++i) {
    p.armForward[i] = mix(a.armForward[i], b.armForward[i]);
    p.armOut[i] = mix(a.armOut[i], b.armOut[i]);
    p.elbowBend[i] = mix(a.elbowBend[i], b.elbowBend[i]);
    p.legForward[i] = mix(a.legForward[i], b.legForward[i]);
    p.kneeBend[i] = mix(a.kneeBend[i], b.kneeBend[i]);
  }
  return p;
}

}  // namespace fairground
