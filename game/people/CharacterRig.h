// Moves a person's limbs every frame from what its animation controller says and how fast the
// person goes: the avatar's axe states play the swing, a visitor's "roundrocket", "joystick" and
// "sitIdle" play riding, the joystick and sitting, and otherwise the measured ground speed picks
// idle, walk or run (the stride follows the distance covered, so feet do not slide).
// The clip and the pose are chosen every frame; the joints are only written for a frame that is
// drawn (or every frame where the game itself hangs things on them, as the avatar's axe).
// Cost: one pose per person per frame; eleven local transforms per drawn frame. No allocation.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderRegistry.h"
#include "game/people/CharacterPose.h"

namespace engine {
class Animator;
}

namespace fairground {

enum class CharacterJoint {
  Hips,
  Torso,
  Head,
  ArmLeft,
  ForearmLeft,
  ArmRight,
  ForearmRight,
  LegLeft,
  ShinLeft,
  LegRight,
  ShinRight,
};
inline constexpr int kCharacterJointCount = 11;

class CharacterRig : public engine::Component, public engine::DrawPreparer {
 public:
  // Set by content: the joint objects and their places at rest (from the parent joint).
  std::array<engine::Ref<engine::GameObject>, kCharacterJointCount> joints;
  std::array<engine::Vec3, kCharacterJointCount> restPositions{};
  CharacterBuild build;
  float walkStride = 1.3f;  // metres per walk cycle
  float runStride = 2.4f;   // metres per run cycle
  // Writes the joints every frame, drawn or not: set where the game uses what hangs on them.
  bool poseEveryFrame = false;
  // Ground speeds (m/s) where a walk starts, where the run starts to show and where it is full.
  static constexpr float kWalkFrom = 0.15f, kRunFrom = 2.2f, kRunFull = 4.0f;

  engine::GameObject* Joint(CharacterJoint j) const {
    return joints[static_cast<std::size_t>(j)].get();
  }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Writes the pose chosen last to the joints, if they do not show it yet.
  void PrepareDraw() override;

  // What the rig plays now, and the pose it chose last (on the joints from the next drawn frame).
  CharacterClip clip() const { return clip_; }
  const CharacterPose& pose() const { return pose_; }
  float groundSpeed() const { return speed_; }

  // Chooses the clip and its phase from the animator (if any) and a ground speed.
  struct Choice {
    CharacterClip clip = CharacterClip::Idle;
    float phase = 0;
    float runWeight = 0;
  };
  static Choice Choose(const engine::Animator* animator, float groundSpeed);

  // Takes `pose` and writes it to the joints now.
  void Apply(const CharacterPose& pose);

 private:
  engine::Ref<engine::Animator> animator_;
  engine::Vec3 lastPosition_{};
  bool hasLast_ = false;
  float speed_ = 0;
  float stridePhase_ = 0;
  float idlePhase_ = 0;
  CharacterClip clip_ = CharacterClip::Idle;
  CharacterPose pose_;
  bool jointsBehind_ = false;  // pose_ is not on the joints yet

  void WriteJoints();
};

}  // namespace fairground
