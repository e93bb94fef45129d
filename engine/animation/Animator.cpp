// Playback of one controller on one object. Times are kept as doubles in clip lengths
// ("normalised") so that hours of looping do not wear the event timing down.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RootMotion.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
using Type = AnimatorParameterType;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// Copies the two settings and shares the controller. Parameter values, current state and blend are
// not carried over: SetController rebinds, so the copy begins in the default state.
Animator::Animator(const Animator& other)
    : Component(other), applyRootMotion(other.applyRootMotion), ikPass(other.ikPass) {
  SetController(other.controller_);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  reported_.clear();
  // The largest size_t matches no real component count, so the next FindReceiver call has to scan
  // again.
  receiverScanCount_ = static_cast<std::size_t>(-1);
  Rebind();
  // Before Start this is skipped, because Start makes the same check itself.
  if (started_) CheckEventReceivers();
}

bool Animator::HasParameter(std::string_view name) const {
  // Asks the controller directly instead of going through Slot, so probing for an absent parameter
  // logs nothing.
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- parameters

int Animator::Slot(int id, std::string_view name, AnimatorParameterType a, AnimatorParameterType b,
                   const char* use) const {
  // The index is returned only if the parameter has one of the two accepted types. Every other
  // outcome is -1, which setters treat as nothing to do and getters as false or zero.
  if (controller_) {
    const int index = controller_->ParameterIndex(id);
    if (index >= 0) {
      const Type type = controller_->parameters()[static_cast<std::size_t>(index)].type;
      if (type == a || type == b) return index;
    }
  }
  // Misuse path only: log once per parameter so a per-frame call does not flood the log.
  if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) return -1;
  // Keyed by id alone, so a different misuse of the same parameter stays silent too, until
  // SetController clears the list.
  reported_.push_back(id);
  // Built with append: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string(...).
  std::string what;
  if (name.empty())
    what.append("id ").append(std::to_string(id));
  else
    what.append("'").append(name).append("'");
  std::string problem;
  if (!controller_) {
    problem = "there is no controller";
  } else if (const int index = controller_->ParameterIndex(id); index < 0) {
    problem = "the controller has no parameter " + what;
  } else {
    const auto& p = controller_->parameters()[static_cast<std::size_t>(index)];
    problem = "parameter '" + p.name + "' is " + std::string(AnimatorParameterTypeName(p.type));
  }
  Log::Error(Describe() + ": " + use + "(" + what + ") ignored: " + problem);
  return -1;
}

void Animator::ResetParameters() {
  const std::size_t n = controller_ ? controller_->parameters().size() : 0;
  // Both arrays are kept as long as the controller's parameter list, which is what makes an index
  // from Slot valid in either. Without a controller both end up empty.
  values_.assign(n, Value{});
  dampVelocity_.assign(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& p = controller_->parameters()[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
  }
}

// Bools, triggers and ints live in the integer field of a value, floats in the other. The
// overloads by name derive the id on each call and pass the name on so that the log can quote it.
void Animator::SetBool(int id, bool value) {
  if (int i = Slot(id, {}, Type::Bool, Type::Bool, "SetBool"); i >= 0) values_[i].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Slot(ParameterId(name), name, Type::Bool, Type::Bool, "SetBool"); i >= 0)
    values_[i].i = value;
}
bool Animator::GetBool(int id) const {
  // Triggers are accepted as well: one reads true from SetTrigger until a transition consumes it
  // or ResetTrigger clears it.
  int i = Slot(id, {}, Type::Bool, Type::Trigger, "GetBool");
  return i >= 0 && values_[i].i != 0;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Slot(ParameterId(name), name, Type::Bool, Type::Trigger, "GetBool");
  return i >= 0 && values_[i].i != 0;
}
void Animator::SetTrigger(int id) {
  // Setting a trigger that is already set changes nothing, so two calls before a step lead to one
  // transition, not two.
  if (int i = Slot(id, {}, Type::Trigger, Type::Trigger, "SetTrigger"); i >= 0) values_[i].i = 1;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Slot(ParameterId(name), name, Type::Trigger, Type::Trigger, "SetTrigger"); i >= 0)
    values_[i].i = 1;
}
void Animator::ResetTrigger(int id) {
  if (int i = Slot(id, {}, Type::Trigger, Type::Trigger, "ResetTrigger"); i >= 0) values_[i].i = 0;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Slot(ParameterId(name), name, Type::Trigger, Type::Trigger, "ResetTrigger"); i >= 0)
    values_[i].i = 0;
}
void Animator::SetInteger(int id, int value) {
  if (int i = Slot(id, {}, Type::Int, Type::Int, "SetInteger"); i >= 0) values_[i].i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Slot(ParameterId(name), name, Type::Int, Type::Int, "SetInteger"); i >= 0)
    values_[i].i = value;
}
int Animator::GetInteger(int id) const {
  int i = Slot(id, {}, Type::Int, Type::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Slot(ParameterId(name), name, Type::Int, Type::Int, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
void Animator::SetFloat(int id, float value) {
  if (int i = Slot(id, {}, Type::Float, Type::Float, "SetFloat"); i >= 0) {
    values_[i].f = value;
    // A plain set drops the damping velocity, so a later damped call starts from rest instead of
    // carrying on an old movement.
    dampVelocity_[i] = 0;
  }
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Slot(ParameterId(name), name, Type::Float, Type::Float, "SetFloat"); i >= 0) {
    values_[i].f = value;
    dampVelocity_[i] = 0;
  }
}
float Animator::GetFloat(int id) const {
  int i = Slot(id, {}, Type::Float, Type::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Slot(ParameterId(name), name, Type::Float, Type::Float, "GetFloat");
  return i >= 0 ? values_[i].f : 0.0f;
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  // A failed lookup is passed on as -1; Damp ignores it.
  Damp(Slot(id, {}, Type::Float, Type::Float, "SetFloat"), value, dampTime, deltaTime);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Damp(Slot(ParameterId(name), name, Type::Float, Type::Float, "SetFloat"), value, dampTime,
       deltaTime);
}

// Critically damped spring over one step of `deltaTime`, with e^-x approximated by
// 1 / (1 + x + 0.48x² + 0.235x³) (good to 0.2 % up to x = 0.4); never overshoots the target.
// Cost: a dozen flops.
void Animator::Damp(int i, float value, float dampTime, float deltaTime) {
  // Negated so that a NaN step is refused along with zero and negative ones; value and velocity
  // then stay as they were.
  if (i < 0 || !(deltaTime > 0)) return;
  float& current = values_[i].f;
  float& velocity = dampVelocity_[i];
  // The floor keeps a zero or negative damp time from dividing by zero; the value then all but
  // reaches its target within one ordinary frame.
  const float omega = 2.0f / std::max(1e-4f, dampTime);
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - value;
  // From 0 at rest towards 1 with dampTime 0.1 and a step of 0.02: omega is 20, x 0.4 and decay
  // about 0.670. Then change is -1 and temp -0.4, giving a velocity of about 5.36 and a next value
  // of 1 - 1.4 × 0.670, about 0.062.
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float next = value + (change + temp) * decay;
  // The two tests agree when the step has passed the target: from below it to above, or from at or
  // above it to on or below. The value then snaps to the target and stops.
  if ((value - current > 0.0f) == (next > value)) {
    next = value;
    velocity = 0;
  }
  current = next;
}

// ---------------------------------------------------------------- playback control

void Animator::EnterState(int state, double normalizedTime) {
  state_ = state;
  time_ = normalizedTime;
  // Both ends of the last advance collapse onto the start time, and with advanced_ cleared no exit
  // time can count as reached until Evaluate has moved the new state on.
  lastFrom_ = normalizedTime;
  lastClosed_ = false;
  advanced_ = false;
  // Makes the first advance include its own starting point, so an event exactly at the start time
  // is not lost.
  freshStart_ = true;
  // Goes up on every entry, even into the same state. Evaluate saves the number before firing
  // events, so a change of state made by a callback can be noticed.
  ++generation_;
}

void Animator::Rebind() {
  ResetParameters();
  ResetPlaybackTime();
  rootMotionSpeed_ = 0;
  deltaPosition_ = {};
}

void Animator::ResetPlaybackTime() {
  EnterState(controller_ ? controller_->defaultState() : -1, 0.0);
  // A zero duration switches the speed blend off, since StepSpeed blends only while the elapsed
  // time is below it.
  blendDuration_ = 0;
}

bool Animator::PlayState(std::string_view stateName, float normalizedTime) {
  const int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    Log::Error(Describe() + ": PlayState('" + std::string(stateName) + "'): " +
               (controller_ ? "the controller has no such state" : "there is no controller"));
    return false;
  }
  // Negative start times become 0, but values above 1 are kept: 2.5 on a looping state means
  // halfway through the third pass. Events before the start time are not fired.
  EnterState(state, std::max(0.0f, normalizedTime));
  blendDuration_ = 0;
  return true;
}

std::string_view Animator::currentStateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states()[static_cast<std::size_t>(state_)].name;
}

// ---------------------------------------------------------------- the step

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, and an empty list holds at once, so a transition without conditions
  // depends on its exit time alone, if it has one.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const bool isInt =
        controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == Type::Int;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::True:
      case ConditionMode::Trigger:
        // The trigger is only read here. TryTransition clears it once the whole transition is
        // taken, so a trigger is not lost when another condition fails.
        holds = v.i != 0;
        break;
      case ConditionMode::False:
        holds = v.i == 0;
        break;
      case ConditionMode::Greater:
        holds = isInt ? v.i > c.intThreshold : v.f > c.threshold;
        break;
      case ConditionMode::Less:
        holds = isInt ? v.i < c.intThreshold : v.f < c.threshold;
        break;
      case ConditionMode::Equals:
        // Floats are compared without tolerance, so a damped parameter matches only when it lands
        // exactly on the threshold.
        holds = isInt ? v.i == c.intThreshold : v.f == c.threshold;
        break;
      case ConditionMode::NotEquals:
        holds = isInt ? v.i != c.intThreshold : v.f != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// The exit time counts as reached in the step after the one whose advance crossed it: once, or
// once per pass for a looping state with an exit time below 1.
bool Animator::ExitTimeReached(float exitTime) const {
  // False for a state that has not advanced yet, and for one whose speed did not move it forward.
  if (!advanced_ || time_ <= lastFrom_) return false;
  const double e = exitTime;
  const bool loop = controller_->states()[static_cast<std::size_t>(state_)].loop;
  if (loop && e < 1.0) {
    // The first crossing at or after lastFrom_. With exit time 0.9 and an advance from 2.7 to
    // 2.95, ceil(1.8) is 2 and x is 2.9, which counts as reached; had the advance ended at 2.8, it
    // would not.
    double x = e + std::max(0.0, std::ceil(lastFrom_ - e));
    // A crossing exactly at the start belonged to the previous step, unless this was the state's
    // first advance, so the next pass is tried instead.
    if (x == lastFrom_ && !lastClosed_) x += 1.0;
    return x <= time_;
  }
  // Here the exit time is measured from the state's start and crossed once: 2.5 on a looping state
  // means after two and a half passes.
  return (e > lastFrom_ || (lastClosed_ && e == lastFrom_)) && e <= time_;
}

bool Animator::TryTransition() {
  const auto transitions = controller_->transitions();
  // The first transition that qualifies wins, so the order decides between several. One at most is
  // taken per call; those of the new state wait for the next step.
  for (int index : controller_->TransitionOrder(state_)) {
    const AnimatorTransition& t = transitions[static_cast<std::size_t>(index)];
    // Without this, an any-state transition would restart its own target on every step for as long
    // as its conditions held.
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf)
      continue;
    if (t.hasExitTime && !ExitTimeReached(t.exitTime)) continue;
    if (!ConditionsHold(t)) continue;
    // Only the triggers this transition tested are consumed; others stay set for later.
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == ConditionMode::Trigger) values_[static_cast<std::size_t>(c.parameter)].i = 0;
    // The speed last moved at, which may itself be part-way through a blend, so interrupting a
    // blend causes no jump in speed.
    blendFromSpeed_ = rootMotionSpeed_;
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
    EnterState(t.to, 0.0);
    return true;
  }
  return false;
}

// A blend tree plays at the interpolated length and speed of its two neighbouring clips and
// fires the events of the heavier one.
void Animator::StateClip(const AnimatorState& s, double& length, int& eventClip,
                         float& speed) const {
  const auto clips = controller_->clips();
  if (s.clip >= 0) {
    const AnimationClip& c = clips[static_cast<std::size_t>(s.clip)];
    length = c.length;
    eventClip = s.clip;
    speed = c.rootMotionSpeed;
    return;
  }
  const float p = values_[static_cast<std::size_t>(s.blendParameter)].f;
  const auto& b = s.blend;
  std::size_t i = 0;
  float f = 0;
  // Below the first threshold the first clip plays unblended. The negated test sends a NaN
  // parameter here too, rather than into the search.
  if (!(p > b.front().threshold)) {
    i = 0;
  } else if (p >= b.back().threshold) {
    i = b.size() - 1;
  } else {
    while (p >= b[i + 1].threshold) ++i;
    // At this point b[i].threshold <= p < b[i + 1].threshold, so the divisor is positive and i + 1
    // is in range. With thresholds 0, 2 and 6 and p = 3, i is 1 and f is (3 - 2) / (6 - 2) = 0.25.
    f = (p - b[i].threshold) / (b[i + 1].threshold - b[i].threshold);
  }
  const AnimationClip& lo = clips[static_cast<std::size_t>(b[i].clip)];
  // Covers both clamped ends and a parameter exactly on a threshold. It must come before the read
  // of b[i + 1], which does not exist when i is the last entry.
  if (f == 0) {
    length = lo.length;
    eventClip = b[i].clip;
    speed = lo.rootMotionSpeed;
    return;
  }
  const AnimationClip& hi = clips[static_cast<std::size_t>(b[i + 1].clip)];
  length = Lerp(lo.length, hi.length, f);
  speed = Lerp(lo.rootMotionSpeed, hi.rootMotionSpeed, f);
  eventClip = f < 0.5f ? b[i].clip : b[i + 1].clip;
}

void Animator::Evaluate(float dt) {
  if (!controller_ || state_ < 0) {
    rootMotionSpeed_ = 0;
    deltaPosition_ = {};
    return;
  }
  // Negative and NaN steps count as zero. A zero step still tries transitions and runs the IK
  // pass, but moves no time.
  if (!(dt > 0)) dt = 0;
  // Remembered so that only a callback that turns the animator off during this step cuts it short;
  // one that was already off runs to the end.
  const bool wasActive = isActiveAndEnabled();
  // Runs before the clip is chosen, so a new state plays for the whole of this step. Its exit
  // times are judged by the previous step's advance.
  TryTransition();

  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state_)];
  double length = 1;
  int eventClip = -1;
  float clipSpeed = 0;
  StateClip(s, length, eventClip, clipSpeed);

  const double from = time_;
  const bool closedStart = freshStart_;
  if (dt > 0) {
    // Time is never wrapped: the whole part counts passes and the fraction is the place in the
    // clip. A step of 0.1 s at speed 2 on a 0.5 s clip adds 0.4.
    time_ += static_cast<double>(dt) * s.speed / length;
    lastFrom_ = from;
    lastClosed_ = closedStart;
    advanced_ = true;
  }
  // Worked out before the events: a callback may change the state or the controller.
  const float speed = StepSpeed(s, clipSpeed, from, dt);
  // Copied because s points into the controller, which a callback may replace. Nothing after the
  // events may use s.
  const bool loop = s.loop;
  const std::uint32_t generation = generation_;
  // A step that moves no time leaves freshStart_ set, so events at the start time wait for the
  // first real advance.
  if (time_ > from) {
    freshStart_ = false;
    // FireEvents also returns false when a callback merely changed the state. In that case the
    // step carries on and applies the speed worked out above.
    if (eventClip >= 0 &&
        !FireEvents(controller_->clips()[static_cast<std::size_t>(eventClip)], loop, from, time_,
                    closedStart, wasActive, generation) &&
        wasActive && !isActiveAndEnabled())
      return;  // an event disabled the animator or deactivated its object: stop here
  }
  MoveByRootMotion(speed, dt);
  RunIkPass(wasActive);
}

float Animator::StepSpeed(const AnimatorState& s, float clipSpeed, double from, float dt) {
  float speed = clipSpeed * s.speed;
  // A non-looping clip stops moving at its end, part-way through the step that reaches it.
  if (!s.loop) {
    // The speed is scaled by the share of the step before the end: going from 0.9 to 1.3, only 0.1
    // of 0.4 counts, so a quarter of the speed is left.
    if (from >= 1.0)
      speed = 0;
    else if (time_ > 1.0)
      speed *= static_cast<float>((1.0 - from) / (time_ - from));
  }
  if (blendElapsed_ < blendDuration_) {
    // The current step is counted first, so a 0.2 s blend in steps of 0.05 s starts at weight 0.25
    // and reaches 1 on the fourth. It runs on dt alone, whatever the state's speed.
    blendElapsed_ += dt;
    speed = Lerp(blendFromSpeed_, speed, std::min(1.0f, blendElapsed_ / blendDuration_));
  }
  return speed;
}

// Every event whose time lies in (from, to] fires once per pass, in time order; `closedStart`
// includes `from` itself (the first step of a state fires its events at time 0). A non-looping
// clip fires only in its first pass. Cost: O(events × passes crossed); nothing allocated.
bool Animator::FireEvents(const AnimationClip& clip, bool loop, double from, double to,
                          bool closedStart, bool wasActive, std::uint32_t generation) {
  if (clip.events.empty()) return true;
  // Strictly greater, so a state started exactly at 1 can still fire an event at the clip's very
  // end.
  if (!loop && from > 1.0) return true;
  // Keeps the clip and its operation names alive if a callback swaps the controller.
  std::shared_ptr<const AnimatorController> hold;
  const double length = clip.length;
  const double lastPass = loop ? std::floor(to) : 0.0;
  // For a looping clip going from 0.9 to 2.1 with one event halfway, pass 0 gives 0.5 and is
  // skipped, pass 1 gives 1.5 and fires, and pass 2 gives 2.5, past the end.
  for (double pass = loop ? std::floor(from) : 0.0; pass <= lastPass; pass += 1.0) {
    for (const AnimationEvent& ev : clip.events) {
      const double at = pass + ev.time / length;
      // Leaving at the first event beyond the end relies on the clip's events being sorted by
      // time.
      if (at > to) return true;
      // An event exactly at the end of one step fires there and is excluded from the next, so it
      // is neither doubled nor dropped.
      if (at < from || (at == from && !closedStart)) continue;
      // Taken just before the first callback, while controller_ is still the one that owns the
      // clip; steps that fire nothing skip the copy.
      if (!hold) hold = controller_;
      CallEvent(ev.operation);
      if (!StillPlaying(wasActive, generation)) return false;
    }
  }
  return true;
}

// The first component of the object that answers the operation takes it. Index loop: the
// callback may add components (the vector may grow; it is re-read each time).
void Animator::CallEvent(const std::string& operation) {
  const auto& components = gameObject().components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c == this || !c->IsAlive()) continue;
    if (c->CallOperation(operation)) return;
  }
}

// Cost: one rotation of the forward vector (through the parent chain) and a translate or a
// receiver call; nothing when the speed is zero and the transform moves itself.
void Animator::MoveByRootMotion(float speed, float dt) {
  // Stored even when root motion is not applied, because the next transition blends from it.
  rootMotionSpeed_ = speed;
  const Vec3 velocity = speed != 0 ? transform().forward() * speed : Vec3{};
  deltaPosition_ = velocity * dt;
  if (!applyRootMotion || dt <= 0) return;
  // A receiver is called even at zero speed, so it also learns that the movement has stopped.
  if (RootMotionReceiver* receiver = FindReceiver())
    receiver->ApplyRootMotion(velocity, dt);
  else if (speed != 0)
    transform().Translate(deltaPosition_);
}

RootMotionReceiver* Animator::FindReceiver() {
  const auto& components = gameObject().components();
  // The scan is repeated only when the number of components changes or the cached owner is gone.
  // Finding no receiver is cached as well, which spares objects without one the casts on each
  // step.
  if (components.size() != receiverScanCount_ || (receiver_ && !receiverOwner_)) {
    receiverScanCount_ = components.size();
    receiver_ = nullptr;
    receiverOwner_ = nullptr;
    for (const auto& c : components) {
      if (auto* r = dynamic_cast<RootMotionReceiver*>(c.get()); r && c->IsAlive()) {
        receiver_ = r;
        receiverOwner_ = c.get();
        break;
      }
    }
  }
  return receiverOwner_ ? receiver_ : nullptr;
}

void Animator::RunIkPass(bool wasActive) {
  // The controller is tested again because an event callback in this same step may have removed
  // it.
  if (!ikPass || !controller_) return;
  const auto& components = gameObject().components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c == this || !c->IsAlive()) continue;
    c->OnAnimatorIK(0);
    // A component that turns the animator off here keeps the remaining ones from being called.
    if (wasActive && !isActiveAndEnabled()) return;
  }
}

// ---------------------------------------------------------------- lifecycle

void Animator::Start() {
  started_ = true;
  CheckEventReceivers();
}

void Animator::OnEnable() { engine().GetSystem<AnimationSystem>().Register(*this); }

void Animator::OnDisable() {
  // The lookup may yield null, so disabling also works without an animation system.
  if (auto* system = engine().FindSystem<AnimationSystem>()) system->Unregister(*this);
}

// The file cannot know the object's components, so its event operations are matched here.
void Animator::CheckEventReceivers() const {
  if (!controller_) return;
  std::vector<std::string_view> missing;
  for (const AnimationClip& clip : controller_->clips()) {
    for (std::size_t e = 0; e < clip.events.size(); ++e) {
      const AnimationEvent& ev = clip.events[e];
      // An operation used by several events is reported once, for the first event that names it.
      if (std::find(missing.begin(), missing.end(), ev.operation) != missing.end()) continue;
      bool answered = false;
      for (const auto& c : gameObject().components())
        if (c.get() != this && c->CallOperation(ev.operation, /*probeOnly=*/true)) {
          answered = true;
          break;
        }
      if (answered) continue;
      missing.push_back(ev.operation);
      char at[32];
      // Prints 0.5 as such, where std::to_string would give 0.500000.
      std::snprintf(at, sizeof at, "%g", ev.time);
      Log::Error(Describe() + ": " + controller_->source() + ": clip '" + clip.name + "' event " +
                 std::to_string(e) + " at " + at + " s calls '" + ev.operation +
                 "', which no component on the object answers");
    }
  }
}

std::string Animator::Describe() const {
  // The object is named only once awake_ is set; messages logged earlier fall back to the bare
  // type name.
  return awake_ ? "Animator on '" + gameObject().name() + "'" : std::string("Animator");
}

}  // namespace engine
