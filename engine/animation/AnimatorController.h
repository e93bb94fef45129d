// Animation controller data: named parameters, clips (length, loop, root-motion speed, events
// that call operations by name), states playing a clip or a 1D blend of clips, and the
// transitions between states. Loaded once from JSON and shared, immutable, by every Animator
// that plays it. The file format is described in docs/animation.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Int, Float };

// A parameter's id: a hash of its name (32-bit FNV-1a), the same in every controller, so game
// code can look ids up once (even at compile time) and keep them across controller changes.
constexpr int AnimatorParameterId(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<int>(h);
}

// "bool", "trigger", "int", "float".
std::string_view AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  int id = 0;  // Animator::ParameterId(name)
  // Bool and trigger defaults are 0 or 1 in defaultInt.
  float defaultFloat = 0;
  int defaultInt = 0;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip, 0..length
  std::string operation;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = false;
  float rootMotionSpeed = 0;           // metres per second along the object's forward
  std::vector<AnimationEvent> events;  // sorted by time
};

struct BlendTreeChild {
  float threshold = 0;
  int clip = -1;
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // a single clip, or -1 for a blend tree
  // 1D blend tree: weights follow the float parameter between neighbouring thresholds.
  int blendParameter = -1;            // index into parameters()
  std::vector<BlendTreeChild> blend;  // sorted by threshold, strictly increasing
  float speed = 1;                    // playback multiplier, >= 0
  bool loop = false;                  // from its clip(s); blend children agree
};

enum class ConditionMode { True, False, Trigger, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  int parameter = -1;  // index into parameters()
  ConditionMode mode = ConditionMode::True;
  float threshold = 0;   // Greater/Less/Equals/NotEquals on a float
  int intThreshold = 0;  // the same on an int
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = -1;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
  // Seconds over which root motion eases from the old state's speed into the new one.
  float duration = 0;
  // Only for "Any" transitions: whether they may re-enter the state they lead to.
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  // The file (or name) it was loaded from; errors and warnings name it.
  const std::string& source() const { return source_; }
  std::span<const AnimatorParameter> parameters() const { return parameters_; }
  std::span<const AnimationClip> clips() const { return clips_; }
  std::span<const AnimatorState> states() const { return states_; }
  std::span<const AnimatorTransition> transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }

  // Index lookups; -1 when absent. ParameterIndex scans the few parameter ids (no strings).
  int ParameterIndex(int id) const;
  int FindParameter(std::string_view name) const;
  int FindClip(std::string_view name) const;
  int FindState(std::string_view name) const;

  // Transitions checked in a state, in the order the runtime checks them: every "Any"
  // transition first, then the state's own, each group in file order.
  std::span<const int> TransitionOrder(int state) const;

 private:
  friend class ControllerParser;

  std::string source_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<int> parameterIds_;  // parallel to parameters_, scanned by ParameterIndex
  std::vector<AnimationClip> clips_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::vector<int>> order_;  // per state: TransitionOrder
  int defaultState_ = 0;
};

// What a load gives: the controller, or a message naming the file and the offending entry.
class ControllerLoadResult {
 public:
  static ControllerLoadResult Ok(std::shared_ptr<const AnimatorController> controller) {
    ControllerLoadResult r;
    r.controller_ = std::move(controller);
    return r;
  }
  static ControllerLoadResult Fail(std::string message) {
    ControllerLoadResult r;
    r.error_ = std::move(message);
    return r;
  }

  bool ok() const { return controller_ != nullptr; }
  explicit operator bool() const { return ok(); }
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  const std::string& error() const { return error_; }

 private:
  std::shared_ptr<const AnimatorController> controller_;
  std::string error_;
};

// Reads and validates a controller file. With `knownOperations` non-empty, every event must
// name one of them (the load fails otherwise); with it empty, events are checked later against
// the components of the object the Animator sits on.
ControllerLoadResult LoadAnimatorController(const std::filesystem::path& file,
                                            const std::vector<std::string>& knownOperations = {});

// The same from JSON text; `sourceName` stands in for the file name in messages.
ControllerLoadResult ParseAnimatorController(std::string_view jsonText, std::string sourceName,
                                             const std::vector<std::string>& knownOperations = {});

}  // namespace engine
