// The animation controller on a character, a ride or a panel: game code sets its named
// parameters, the controller's transitions pick the state, and each animation step plays the
// state's clip, calls the object's operations named by the clip's events and walks the object by
// the clip's root motion (the avatar moves by its walk and run clips, not by code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RootMotionReceiver;

class Animator final : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  // A copy (Instantiate) takes the controller and the flags; playback starts afresh at the
  // default state with default parameters.
  Animator(const Animator& other);

  // Same id for a name in every controller; safe to compute once, even as a constant.
  static constexpr int ParameterId(std::string_view name) { return AnimatorParameterId(name); }

  // Resets playback and parameters (Rebind). Event operations are checked against the object's
  // components here if the animator has started, else on its first frame (Start), when the
  // object is complete; a missing receiver is logged with the file and the event.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  bool HasParameter(std::string_view name) const;

  // Parameters by name or by id. An unknown parameter or a wrong type is logged once per
  // parameter and ignored (getters then return 0 / false). Cost: a scan of the controller's few
  // parameter ids, no strings (by name adds hashing the name).
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value);
  bool GetBool(int id) const;  // bools and triggers
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void SetInteger(int id, int value);
  void SetInteger(std::string_view name, int value);
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const;
  // Sets at once and forgets any damping in progress.
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  // Smooth-damps the parameter towards `value` (a critically damped spring that closes most of
  // the gap in `dampTime` seconds of `deltaTime` steps); the parameter takes the new value at
  // once. deltaTime <= 0 leaves it as it is.
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;

  // One animation step of `dt` seconds (what the AnimationSystem does each frame): transitions,
  // then time, events, root motion and the IK pass. Evaluate(0) applies transitions and
  // parameters without advancing time, firing events or moving the object.
  // Cost: O(transitions of the state + conditions) + O(events of the clip × passes crossed).
  void Evaluate(float dt);
  // Default state at time 0 with default parameters.
  void Rebind();
  // Default state at time 0; parameters are kept.
  void ResetPlaybackTime();
  // Jumps to a state at a normalised time (no events fire for the part skipped). False and
  // logged when the controller has no such state.
  bool PlayState(std::string_view stateName, float normalizedTime = 0);

  // "" without a controller.
  std::string_view currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  // Time in the current state in clip lengths: 0.5 half-way through the first pass, 2.25 a
  // quarter into the third pass of a looping clip. Keeps growing past 1 for a non-looping clip.
  float normalizedTime() const { return static_cast<float>(time_); }
  // Speed along the object's forward of the last step (m/s), and its displacement (world).
  // Both are computed whether or not applyRootMotion is set.
  float rootMotionSpeed() const { return rootMotionSpeed_; }
  Vec3 deltaPosition() const { return deltaPosition_; }

  // When set, each step moves the object by the root motion: through the object's
  // RootMotionReceiver component (a physics body) if it has one, else the transform.
  bool applyRootMotion = false;
  // When set (and there is a controller), each step ends with OnAnimatorIK(0) on the object's
  // components.
  bool ikPass = false;

  void Awake() override { awake_ = true; }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  struct Value {
    float f = 0;
    int i = 0;  // ints, and bools and triggers as 0/1
  };

  // Index of the parameter with this id if it has one of the types, else -1 (logged once per
  // parameter). `name` is only for the message and may be empty.
  int Slot(int id, std::string_view name, AnimatorParameterType a, AnimatorParameterType b,
           const char* use) const;
  void ResetParameters();
  void Damp(int slot, float value, float dampTime, float deltaTime);
  void EnterState(int state, double normalizedTime);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(float exitTime) const;
  // Playback length of the current state in seconds, and the clip whose events it fires.
  void StateClip(const AnimatorState& s, double& length, int& eventClip, float& speed) const;
  // False when a callback stopped this animator or moved it to another state.
  bool FireEvents(const AnimationClip& clip, bool loop, double from, double to, bool closedStart,
                  bool wasActive, std::uint32_t generation);
  void CallEvent(const std::string& operation);
  // Speed the step moves at: the state's, for the part of the step its clip was playing, eased
  // from the previous state's during a transition's duration.
  float StepSpeed(const AnimatorState& s, float clipSpeed, double from, float dt);
  void MoveByRootMotion(float speed, float dt);
  void RunIkPass(bool wasActive);
  RootMotionReceiver* FindReceiver();
  void CheckEventReceivers() const;
  bool StillPlaying(bool wasActive, std::uint32_t generation) const {
    return (!wasActive || isActiveAndEnabled()) && generation_ == generation;
  }
  std::string Describe() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;          // by parameter index
  std::vector<float> dampVelocity_;    // by parameter index, for damped SetFloat
  mutable std::vector<int> reported_;  // ids already logged as misused

  int state_ = -1;
  double time_ = 0;      // normalised time in the state
  double lastFrom_ = 0;  // the last advance covered (lastFrom_, time_], closed if lastClosed_
  bool lastClosed_ = false;
  bool advanced_ = false;         // the state has advanced since it was entered
  bool freshStart_ = true;        // the next advance includes its start (events at that time fire)
  std::uint32_t generation_ = 0;  // bumped on every state change

  float rootMotionSpeed_ = 0;
  Vec3 deltaPosition_{};
  float blendFromSpeed_ = 0, blendElapsed_ = 0, blendDuration_ = 0;

  // The object's RootMotionReceiver, looked up again when the object's component count changes.
  Ref<Component> receiverOwner_;
  RootMotionReceiver* receiver_ = nullptr;
  std::size_t receiverScanCount_ = static_cast<std::size_t>(-1);

  int systemSlot_ = -1;  // index in the AnimationSystem's list while registered
  bool awake_ = false;   // attached to an object that has been active (messages name it)
  bool started_ = false;
};

}  // namespace engine
