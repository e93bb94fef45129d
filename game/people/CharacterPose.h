// The procedural clips that move a person's limbs: idle, walk, run, the axe swing, seated,
// riding and playing at a joystick. A pose is a handful of joint angles; a clip turns a phase
// (and for locomotion, how much of a run it is) into one. Pure functions, so the same poses come
// out headless and on the desktop, and tests can pin them.
#pragma once

namespace fairground {

enum class CharacterClip { Idle, Walk, Run, TakeAxe, AxeSwing, PutAxe, Seated, Riding, Joystick };

// Angles in degrees. "Forward" swings a hanging limb to the front (a raised arm, a leg stepping
// out); a bent knee or elbow is positive. Pairs are left, right.
struct CharacterPose {
  float hipsDrop = 0;      // metres the hips sit below standing height
  float hipsBob = 0;       // metres up from there, the bounce of a step
  float torsoForward = 0;  // lean
  float torsoTwist = 0;    // about the spine, right shoulder forward when positive
  float headForward = 0;   // nod
  float armForward[2] = {0, 0};
  float armOut[2] = {0, 0};  // away from the body, sideways
  float elbowBend[2] = {0, 0};
  float legForward[2] = {0, 0};
  float kneeBend[2] = {0, 0};
};

// What a clip needs from the body it moves.
struct CharacterBuild {
  float thigh = 0.46f;
  float shin = 0.44f;
};

// The pose of `clip` at `phase` (cycles of a looping clip, or 0..1 through a one-shot clip).
CharacterPose ClipPose(CharacterClip clip, float phase, const CharacterBuild& build);
// Walk and run at the same phase, mixed: runWeight 0 is a walk, 1 a run.
CharacterPose LocomotionPose(float phase, float runWeight, const CharacterBuild& build);
// From `a` towards `b` by `t` (0..1), joint by joint.
CharacterPose BlendPose(const CharacterPose& a, const CharacterPose& b, float t);

}  // namespace fairground
