// Animation controllers: event timing, transitions, root motion, damped parameters, load-time
// validation, and the enable, reset and copy rules the park's avatar, visitors and rides rely on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/RootMotion.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sixty of these steps make one second, which the root motion test relies on when it expects 1.5 m
// from a 1.5 m/s walk.
constexpr double kFrame = 1.0 / 60.0;
const fs::path kFixtures = fs::path(FAIRGROUND_TEST_FIXTURES) / "animation";

// A failed load is recorded as a test failure but does not stop the test: EXPECT is used because
// ASSERT cannot leave a function that returns a value. The controller is then null, so look at
// this failure before any that follow it.
std::shared_ptr<const AnimatorController> Load(const char* file) {
  auto result = LoadAnimatorController(kFixtures / file);
  EXPECT_TRUE(result.ok()) << result.error();
  return result.controller();
}

// The same non-fatal check as Load, for controllers written inside a test.
std::shared_ptr<const AnimatorController> Parse(const std::string& text) {
  auto result = ParseAnimatorController(text, "inline.json");
  EXPECT_TRUE(result.ok()) << result.error();
  return result.controller();
}

::testing::AssertionResult Contains(const std::string& text, const std::string& part) {
  // Returning an AssertionResult rather than a bool lets EXPECT_TRUE print both strings when the
  // part is absent.
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << text << "' does not contain '" << part << "'";
}

struct Call {
  std::string operation;
  double time;  // clock time of the frame that fired it (the frame's end)
};

// Answers the operations it is given, recording each call; `onCall` lets a test act mid-step.
class EventLog : public Component {
 public:
  explicit EventLog(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  // Returns whether this component answers the name, compared exactly, case included. A probe gets
  // the same answer but leaves no record and does not run `onCall`, so looking for missing
  // operations never counts as an event.
  bool CallOperation(std::string_view name, bool probeOnly) override {
    if (std::find(answers_.begin(), answers_.end(), name) == answers_.end()) return false;
    if (!probeOnly) {
      // Recorded before `onCall` runs, so the call that triggers a callback is already in the list
      // when the callback acts.
      calls.push_back({std::string(name), engine().clock().time()});
      if (onCall) onCall(name);
    }
    return true;
  }
  // Drops the times, for tests that care only about which events came and in what order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.operation);
    return out;
  }

  std::vector<Call> calls;
  // Empty unless a test sets it; runs inside the animator's step, once for each answered call that
  // is not a probe.
  std::function<void(std::string_view)> onCall;

 private:
  std::vector<std::string> answers_;
};

// These must match the operations in ride.json letter for letter, including the lower-case start
// of "rideStart".
const std::vector<std::string> kRideOperations = {"rideStart", "Creak", "RideEnd"};
// Besides feeding the EventLog, this list serves the loading tests as the known operations that
// locomotion.json is checked against.
const std::vector<std::string> kAvatarOperations = {"Footstep", "GrabAxe", "CutStartFunc"};

// One object with an animator playing `file` and a component answering `answers`.
struct Rig {
  // The animator is added before the component that answers its events. That order works because
  // unanswered operations are looked for on the first frame, not when the animator is added.
  Rig(const char* file, const std::vector<std::string>& answers, const char* name = "rig")
      : object(engine.CreateObject(name)),
        animator(object.AddComponent<Animator>(Load(file))),
        log(object.AddComponent<EventLog>(answers)) {}
  // Must stay the first member: members are initialised in declaration order, and the three
  // references below are all made from this engine.
  Engine engine;
  // The references do not keep anything alive. A test that destroys the object must not read
  // `object`, `animator` or `log` after the engine has removed it.
  GameObject& object;
  Animator& animator;
  EventLog& log;
};

// Collects the error lines logged during its lifetime. Declare it ahead of the code whose messages
// matter, since earlier lines are not seen.
class ErrorCapture {
 public:
  ErrorCapture()
      : id_(Log::AddSink([this](LogLevel level, std::string_view line) {
          // Other levels are dropped, so that tests can compare exact line counts without being
          // disturbed by information or warnings.
          if (level == LogLevel::Error) lines.emplace_back(line);
        })) {}
  ~ErrorCapture() { Log::RemoveSink(id_); }
  // The sink holds `this`, so a copy would receive no lines of its own and would remove the
  // original's sink when destroyed.
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;
  // Declared before `id_` so that the list already exists when the sink is registered and a line
  // can arrive.
  std::vector<std::string> lines;

 private:
  int id_;
};

// Takes the velocity without moving the object. If the object moves all the same, the animator has
// moved the transform itself instead of leaving it to the body.
class FakeBody : public Component, public RootMotionReceiver {
 public:
  void ApplyRootMotion(Vec3 velocity, float dt) override {
    lastVelocity = velocity;
    totalTime += dt;
    ++calls;
  }
  Vec3 lastVelocity{};
  float totalTime = 0;
  int calls = 0;
};

// Keeps one entry for each IK pass, so the length of the list tells how many passes ran.
class IkProbe : public Component {
 public:
  void OnAnimatorIK(int layer) override { layers.push_back(layer); }
  std::vector<int> layers;
};

}  // namespace

// ---------------------------------------------------------------- events

// ride.json: a 0.25 s looping "Spin" clip with rideStart at 0, Creak at 0.11 and RideEnd at
// 0.25 (listed out of order in the file).
class EventTiming : public ::testing::TestWithParam<double> {};

TEST_P(EventTiming, EachEventFiresOncePerPassInTheFrameThatReachesItsTime) {
  const double frame = GetParam();
  Rig rig("ride.json", kRideOperations);
  while (rig.engine.clock().time() < 1.2) rig.engine.Step(frame);
  // Read from the clock because the loop overshoots 1.2 s by an amount that depends on the frame
  // time: 70 ms frames stop at 1.26 s.
  const double end = rig.engine.clock().time();

  constexpr double kLength = 0.25;
  // Listed in firing order. RideEnd of one pass and rideStart of the next fall on the same
  // instant, and the pattern demands that the end comes first.
  const std::pair<const char*, double> pattern[] = {
      {"rideStart", 0.0}, {"Creak", 0.11}, {"RideEnd", 0.25}};
  // Counts the event times up to `end`. At 1.26 s, passes 0 to 4 give three events each and pass 5
  // adds only its rideStart at 1.25 s, so 16 are expected.
  std::size_t expected = 0;
  for (int pass = 0; pass * kLength <= end; ++pass)
    for (const auto& [name, offset] : pattern)
      if (pass * kLength + offset <= end) ++expected;

  const auto& calls = rig.log.calls;
  // Fatal, because one missing or extra call would shift every comparison below.
  ASSERT_EQ(calls.size(), expected);
  for (std::size_t n = 0; n < calls.size(); ++n) {
    // Calls come in groups of three per pass: call 4 is Creak of pass 1, due at 0.25 + 0.11 = 0.36
    // s.
    const auto& [name, offset] = pattern[n % 3];
    const double at = static_cast<double>(n / 3) * kLength + offset;
    EXPECT_EQ(calls[n].operation, name) << "call " << n;
    // Fired by the frame (end - frame, end] that covers its time.
    EXPECT_GE(calls[n].time, at - 1e-6) << "call " << n << " (" << name << ")";
    // The recorded time is the frame's end, so subtracting `frame` gives its start. With 70 ms
    // frames the first Creak is recorded at 0.14 s, and 0.07 < 0.11 <= 0.14 holds. The 1e-6
    // absorbs rounding in the summed times.
    EXPECT_LT(calls[n].time - frame, at + 1e-6) << "call " << n << " (" << name << ")";
  }
}

// Supplies readable test names, since gtest accepts only letters, digits and underscores there and
// a value like 0.07 would not do.
std::string FrameTimeName(const ::testing::TestParamInfo<double>& info) {
  static const char* const kNames[] = {"Sixtieth", "Thirtieth", "Irregular70ms",
                                       "LongerThanTheClip"};
  return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, EventTiming, ::testing::Values(1.0 / 60, 1.0 / 30, 0.07, 0.3),
                         FrameTimeName);

// ---------------------------------------------------------------- transitions

TEST(AnimatorTransitions, BoolStartsTheSwingAndItsExitTimeEndsItAfterOnePass) {
  Rig rig("locomotion.json", kAvatarOperations);
  Animator& a = rig.animator;
  a.SetBool("hitNow", true);
  // Evaluate(0) takes the transition but plays nothing: no time, no events yet.
  a.Evaluate(0);
  EXPECT_TRUE(a.IsInState("Swing"));
  EXPECT_EQ(a.normalizedTime(), 0.0f);
  EXPECT_TRUE(rig.log.calls.empty());

  // Lowered so that the way back to Locomotion is not followed by another swing.
  a.SetBool("hitNow", false);
  // Four quarter-second steps bring the swing to exactly 1.0. Transitions are decided before a
  // step plays, so the step that reaches the exit time still ends in Swing and the fifth one
  // leaves it.
  for (int i = 0; i < 4; ++i) {
    a.Evaluate(0.25f);
    EXPECT_TRUE(a.IsInState("Swing")) << "step " << i;
  }
  EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
  EXPECT_EQ(rig.log.names(), (std::vector<std::string>{"GrabAxe", "CutStartFunc"}));
  a.Evaluate(0.25f);
  EXPECT_TRUE(a.IsInState("Locomotion"));

  // Held at a tree, the swing starts over, and its events fire again.
  a.SetBool("hitNow", true);
  a.Evaluate(0.25f);
  EXPECT_TRUE(a.IsInState("Swing"));
  // The last name is enough here: the first quarter second of the swing reaches GrabAxe but not
  // yet CutStartFunc.
  EXPECT_EQ(rig.log.names().back(), "GrabAxe");
}

TEST(AnimatorTransitions, ATriggerIsConsumedOnceByTheTransitionThatUsesIt) {
  Rig rig("locomotion.json", kAvatarOperations);
  Animator& a = rig.animator;
  a.SetTrigger("Wave");
  a.Evaluate(0);
  EXPECT_TRUE(a.IsInState("Wave"));
  // GetBool also reads triggers, which shows that taking the transition lowered it.
  EXPECT_FALSE(a.GetBool("Wave"));

  // Raised while waving: "Any" does not re-enter Wave, so the trigger waits for the way back.
  a.SetTrigger("Wave");
  a.Evaluate(0.25f);
  a.Evaluate(0.25f);
  a.Evaluate(0.25f);
  // This third step must be the one that returns. Had the second done so, the waiting trigger
  // would have started Wave again by now, because each step here takes one transition.
  EXPECT_TRUE(a.IsInState("Locomotion"));
  EXPECT_TRUE(a.GetBool("Wave"));
  a.Evaluate(0.25f);
  EXPECT_TRUE(a.IsInState("Wave"));
  EXPECT_FALSE(a.GetBool("Wave"));

  // Played out, it stays in locomotion: the trigger was used up.
  for (int i = 0; i < 8; ++i) a.Evaluate(0.25f);
  EXPECT_TRUE(a.IsInState("Locomotion"));

  // A trigger reset before the step never fires.
  a.SetTrigger("Wave");
  a.ResetTrigger("Wave");
  a.Evaluate(0.25f);
  EXPECT_TRUE(a.IsInState("Locomotion"));
}

TEST(AnimatorTransitions, ConditionsCompareEachParameterByItsType) {
  // `condition` is spliced into the only transition from A to B, `set` prepares the parameter, and
  // `moves` tells whether B must be reached.
  struct Case {
    const char* name;
    const char* condition;
    std::function<void(Animator&)> set;
    bool moves;
  };
  const Case cases[] = {
      {"int greater is strict", R"({"parameter":"count","mode":"greater","value":2})",
       [](Animator& a) { a.SetInteger("count", 2); }, false},
      {"int greater above", R"({"parameter":"count","mode":"greater","value":2})",
       [](Animator& a) { a.SetInteger("count", 3); }, true},
      {"int less", R"({"parameter":"count","mode":"less","value":2})",
       [](Animator& a) { a.SetInteger("count", 1); }, true},
      {"int equals", R"({"parameter":"count","mode":"equals","value":2})",
       [](Animator& a) { a.SetInteger("count", 2); }, true},
      {"int not equals", R"({"parameter":"count","mode":"notEquals","value":2})",
       [](Animator& a) { a.SetInteger("count", 2); }, false},
      {"float greater is strict", R"({"parameter":"level","mode":"greater","value":0.5})",
       [](Animator& a) { a.SetFloat("level", 0.5f); }, false},
      {"float greater above", R"({"parameter":"level","mode":"greater","value":0.5})",
       [](Animator& a) { a.SetFloat("level", 0.51f); }, true},
      {"float less below", R"({"parameter":"level","mode":"less","value":0.5})",
       [](Animator& a) { a.SetFloat("level", 0.49f); }, true},
      {"bool false holds by default", R"({"parameter":"flag","mode":"false"})", [](Animator&) {},
       true},
      {"bool true needs the flag", R"({"parameter":"flag","mode":"true"})", [](Animator&) {},
       false},
      {"trigger not raised", R"({"parameter":"go","mode":"trigger"})", [](Animator&) {}, false},
      {"trigger raised", R"({"parameter":"go","mode":"trigger"})",
       [](Animator& a) { a.SetTrigger("go"); }, true},
  };
  // One engine serves every case, but each case gets its own object and controller, so parameters
  // start from their defaults.
  Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = std::string(R"({
      "parameters": [{"name": "flag", "type": "bool"}, {"name": "count", "type": "int"},
                     {"name": "level", "type": "float"}, {"name": "go", "type": "trigger"}],
      "clips": [{"name": "Loop", "length": 1, "loop": true}],
      "states": [{"name": "A", "clip": "Loop"}, {"name": "B", "clip": "Loop"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [)") +
                             c.condition + "]}]}";
    Animator& a = engine.CreateObject(c.name).AddComponent<Animator>(Parse(text));
    c.set(a);
    // A step of zero time is enough, because conditions are judged without playing anything.
    a.Evaluate(0);
    EXPECT_EQ(a.IsInState("B"), c.moves);
  }
}

TEST(AnimatorTransitions, AnExitTimeBelowOneOnALoopIsCheckedOncePerPass) {
  Engine engine;
  Animator& a = engine.CreateObject("ride").AddComponent<Animator>(Parse(R"({
    "parameters": [{"name": "flag", "type": "bool"}],
    "clips": [{"name": "Loop", "length": 1, "loop": true}],
    "states": [{"name": "A", "clip": "Loop"}, {"name": "B", "clip": "Loop"}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 0.5,
                     "conditions": [{"parameter": "flag", "mode": "true"}]}]})"));
  // Five steps of 0.2 reach 1.0. The crossing of 0.5 finds the condition unmet and is not
  // remembered for later.
  for (int i = 0; i < 5; ++i) a.Evaluate(0.2f);  // past 0.5 with the flag down
  a.SetBool("flag", true);
  // Not at once: it waits for the next pass to cross 0.5 (the step after reaching 1.6).
  for (int i = 0; i < 3; ++i) {
    a.Evaluate(0.2f);
    EXPECT_TRUE(a.IsInState("A")) << "at " << a.normalizedTime();
  }
  // The clock went 1.2, 1.4, 1.6 with the flag up. The crossing of 1.5 lies in the last of those
  // steps, so this next one takes the transition.
  a.Evaluate(0.2f);
  EXPECT_TRUE(a.IsInState("B"));
}

// ---------------------------------------------------------------- root motion

// locomotion.json blends Idle (0 m/s), Walk (1.5 m/s) and Run (4 m/s) at Speed 0, 0.5 and 1.
TEST(AnimatorRootMotion, SpeedFollowsTheBlendBetweenNeighbouringClips) {
  Rig rig("locomotion.json", kAvatarOperations);
  Animator& a = rig.animator;
  // Pairs of parameter and expected speed. 0.8 lies 0.6 of the way from Walk to Run, giving 1.5 +
  // 0.6 * 2.5 = 3 m/s; -1 and 2 are held to the outermost clips.
  const std::pair<float, float> cases[] = {{-1, 0},   {0, 0},    {0.25f, 0.75f}, {0.5f, 1.5f},
                                           {0.8f, 3}, {1.0f, 4}, {2.0f, 4}};
  for (auto [param, speed] : cases) {
    a.SetFloat("Speed", param);
    a.Evaluate(static_cast<float>(kFrame));
    EXPECT_NEAR(a.rootMotionSpeed(), speed, 1e-5) << "Speed " << param;
  }

  // Into the swing (no root motion) the walk eases out over the transition's 0.1 s.
  a.SetFloat("Speed", 0.5f);
  // The loop above ended at running speed, so one step settles the blend at 1.5 m/s before the
  // swing begins.
  a.Evaluate(0.05f);
  a.SetBool("hitNow", true);
  a.Evaluate(0.05f);
  // Halfway through the 0.1 s fade, half of the walk's 1.5 m/s is left; the next step completes
  // the fade.
  EXPECT_NEAR(a.rootMotionSpeed(), 0.75f, 1e-5);
  a.Evaluate(0.05f);
  EXPECT_NEAR(a.rootMotionSpeed(), 0.0f, 1e-5);
}

TEST(AnimatorRootMotion, TheObjectWalksAlongItsForwardOrHandsTheVelocityToItsBody) {
  // The three destinations of root motion: the object's own transform, a RootMotionReceiver on the
  // same object, or nowhere.
  enum class Mover { Transform, Body, Off };
  for (Mover mover : {Mover::Transform, Mover::Body, Mover::Off}) {
    SCOPED_TRACE(static_cast<int>(mover));
    Rig rig("locomotion.json", kAvatarOperations, "Avatar");
    FakeBody* body = mover == Mover::Body ? &rig.object.AddComponent<FakeBody>() : nullptr;
    // Turned away from the default heading, so that motion along a fixed world axis would show up
    // as a wrong x or z.
    rig.object.transform().SetEulerAngles({0, 90, 0});  // facing +X
    rig.animator.applyRootMotion = mover != Mover::Off;
    rig.animator.SetFloat("Speed", 0.5f);
    for (int i = 0; i < 60; ++i) rig.engine.Step(kFrame);

    // Checked for all three movers: the motion is still computed when `applyRootMotion` is off, it
    // is just not applied. At 1.5 m/s a frame covers 0.025 m.
    const Vec3 perFrame = rig.animator.deltaPosition();
    EXPECT_NEAR(perFrame.x, 1.5 * kFrame, 1e-5);
    EXPECT_NEAR(perFrame.z, 0.0, 1e-5);
    const Vec3 p = rig.object.transform().position();
    // Only the transform mover travels, 1.5 m in one second. The tolerance is wider than for a
    // single frame because 60 float additions build up rounding.
    EXPECT_NEAR(p.x, mover == Mover::Transform ? 1.5 : 0.0, 1e-3);
    EXPECT_NEAR(p.z, 0.0, 1e-3);
    if (body) {
      // One call per frame, and the frame times handed over add up to the whole second.
      EXPECT_EQ(body->calls, 60);
      EXPECT_NEAR(body->totalTime, 1.0, 1e-4);
      EXPECT_NEAR(body->lastVelocity.x, 1.5, 1e-5);
      EXPECT_NEAR(body->lastVelocity.z, 0.0, 1e-5);
    }
  }
}

// ---------------------------------------------------------------- damped floats

// The locomotion code damps its speed with 0.1 s over the physics step, and the joystick axes
// with 5 s over five frames. Either way the parameter must follow the critically damped curve
// x(t) = 1 - (1 + wt)e^(-wt), w = 2 / dampTime, from 0 towards 1, never overshooting.
TEST(AnimatorDampedFloat, FollowsTheCriticallyDampedCurve) {
  struct Case {
    const char* name;
    float dampTime, deltaTime;
    int steps;
  };
  // The cases cover different parts of the curve: `speed` runs 0.6 s with w = 20, to wt = 12 and
  // almost at rest, while `axes` runs 10 s with w = 0.4, to wt = 4.
  const Case cases[] = {{"speed", 0.1f, 0.02f, 30}, {"axes", 5.0f, 5.0f / 60, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig per case, because the damping carries over from call to call and must begin at
    // rest at 0.
    Rig rig("locomotion.json", kAvatarOperations);
    const double w = 2.0 / c.dampTime;
    for (int n = 1; n <= c.steps; ++n) {
      // Each call advances the damping by the `deltaTime` it is given, with no engine step. For
      // `speed` the first call has wt = 0.4 and should give about 0.062.
      rig.animator.SetFloat("Speed", 1.0f, c.dampTime, c.deltaTime);
      const double t = n * static_cast<double>(c.deltaTime);
      const float value = rig.animator.GetFloat("Speed");
      EXPECT_NEAR(value, 1 - (1 + w * t) * std::exp(-w * t), 2e-3) << "step " << n;
      EXPECT_LE(value, 1.0f);
    }
  }
}

// ---------------------------------------------------------------- loading

TEST(AnimatorControllerLoad, TheFixturesLoadAndEventsCanBeCheckedAgainstKnownOperations) {
  auto avatar = LoadAnimatorController(kFixtures / "locomotion.json", kAvatarOperations);
  ASSERT_TRUE(avatar.ok()) << avatar.error();
  const AnimatorController& c = *avatar.controller();
  // `defaultState()` is an index into `states()`, not a name.
  EXPECT_EQ(c.states()[static_cast<std::size_t>(c.defaultState())].name, "Locomotion");
  // Events are kept in time order whatever the file's order.
  auto ride = Load("ride.json");
  const auto& events = ride->clips()[0].events;
  // Fatal, since the entries are indexed below.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].operation, "rideStart");
  EXPECT_EQ(events[2].operation, "RideEnd");
}

TEST(AnimatorControllerLoad, AFaultyFileFailsNamingTheFileAndTheEntry) {
  using Json = nlohmann::json;
  struct Case {
    const char* file;
    // Works on a fresh copy of the parsed file and breaks one thing. The edits address entries by
    // position, so locomotion.json must keep its order: transition 0 is Locomotion to Swing,
    // transition 1 the way back, state 1 Swing and clip 1 Walk.
    std::function<void(Json&)> edit;  // applied to locomotion.json
    std::vector<std::string> expected;
    // Filled only by the case with a misspelt operation, as an operation can be unknown only
    // against a list.
    std::vector<std::string> knownOperations = {};
    // For text that is no JSON at all, which editing a parsed document could not produce; `edit`
    // is empty then.
    const char* raw = nullptr;  // written as is instead
  };
  const Case cases[] = {
      {"unknown_state",
       [](Json& j) { j["transitions"][0]["to"] = "Sprint"; },
       {"transition 0 (Locomotion -> Sprint)", "unknown state 'Sprint'"}},
      {"unknown_default_state",
       [](Json& j) { j["defaultState"] = "Jog"; },
       {"defaultState", "unknown state 'Jog'"}},
      {"unknown_condition_parameter",
       [](Json& j) { j["transitions"][0]["conditions"][0]["parameter"] = "hitNo"; },
       {"transition 0 (Locomotion -> Swing) condition 0", "unknown parameter 'hitNo'"}},
      {"unknown_blend_parameter",
       [](Json& j) { j["states"][0]["blendTree"]["parameter"] = "Sped"; },
       {"state 'Locomotion' blendTree", "unknown parameter 'Sped'"}},
      {"unknown_clip",
       [](Json& j) { j["states"][1]["clip"] = "Swang"; },
       {"state 'Swing'", "unknown clip 'Swang'"}},
      {"unknown_event_operation",
       [](Json& j) { j["clips"][1]["events"][0]["operation"] = "Footstpe"; },
       {"clip 'Walk' event 0 ('Footstpe')", "unknown operation 'Footstpe'"},
       kAvatarOperations},
      {"bool_mode_on_float",
       [](Json& j) {
         // Braced name and value pairs become a JSON object. It replaces the whole condition, so
         // nothing of the old one remains.
         j["transitions"][0]["conditions"][0] = {{"parameter", "Speed"}, {"mode", "true"}};
       },
       {"condition 0", "mode 'true' does not apply to float parameter 'Speed'"}},
      {"trigger_mode_on_bool",
       [](Json& j) { j["transitions"][0]["conditions"][0]["mode"] = "trigger"; },
       {"condition 0", "mode 'trigger' does not apply to bool parameter 'hitNow'"}},
      {"fractional_int_threshold",
       [](Json& j) {
         j["transitions"][0]["conditions"][0] = {
             {"parameter", "Level"}, {"mode", "greater"}, {"value", 1.5}};
       },
       {"condition 0", "'value' must be an integer"}},
      {"blend_on_a_bool",
       [](Json& j) { j["states"][0]["blendTree"]["parameter"] = "hitNow"; },
       {"state 'Locomotion' blendTree", "'hitNow' is bool"}},
      {"event_after_the_clip_end",
       [](Json& j) { j["clips"][1]["events"][1]["time"] = 1.2; },
       {"clip 'Walk' event 1 ('Footstep')", "outside the clip"}},
      {"misspelt_field",
       [](Json& j) { j["transitions"][1]["exitTme"] = j["transitions"][1]["exitTime"]; },
       {"transition 1 (Swing -> Locomotion)", "unknown field 'exitTme'"}},
      {"transition_that_always_fires",
       [](Json& j) { j["transitions"][1].erase("exitTime"); },
       {"transition 1 (Swing -> Locomotion)", "needs a condition or an exit time"}},
      {"not_json", nullptr, {"not valid JSON"}, {}, R"({"clips": [)"},
  };

  // The process id keeps test processes running side by side out of each other's files.
  const fs::path dir =
      fs::temp_directory_path() / ("fairground-animation-tests-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string good = *ReadWholeFile(kFixtures / "locomotion.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text = c.raw ? std::string(c.raw) : std::string();
    if (c.edit) {
      // Parsed anew for each case, so that one case's damage does not reach the next.
      Json j = Json::parse(good);
      c.edit(j);
      text = j.dump(2);
    }
    // Named after the case, so the path check below can match only this file.
    const fs::path file = dir / (std::string(c.file) + ".json");
    ASSERT_TRUE(WriteFileAtomic(file, text));
    auto result = LoadAnimatorController(file, c.knownOperations);
    ASSERT_FALSE(result.ok());
    // A failed load hands out no controller, rather than a partly built one.
    EXPECT_EQ(result.controller(), nullptr);
    EXPECT_TRUE(Contains(result.error(), file.string()));
    // The parts name both the faulty entry and the reason, and all of them must appear in the same
    // message.
    for (const auto& part : c.expected) EXPECT_TRUE(Contains(result.error(), part));
  }
  auto missing = LoadAnimatorController(dir / "absent.json");
  EXPECT_TRUE(Contains(missing.error(), "absent.json: cannot read"));
  fs::remove_all(dir);
}

TEST(AnimatorControllerLoad, EventsNoComponentAnswersAreReportedWithTheFileAndTheOperation) {
  ErrorCapture errors;
  Engine engine;
  GameObject& avatar = engine.CreateObject("Avatar");
  Animator& a = avatar.AddComponent<Animator>(Load("locomotion.json"));
  // Leaves out CutStartFunc, so exactly one operation of the controller goes unanswered.
  avatar.AddComponent<EventLog>(std::vector<std::string>{"Footstep", "GrabAxe"});
  // Checked on the first frame, when the object has all its components.
  EXPECT_TRUE(errors.lines.empty());
  // The avatar is still in Locomotion, yet the missing operation belongs to the Swing clip: the
  // check covers all clips, not just the one playing.
  engine.Step(kFrame);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(Contains(errors.lines[0], "Avatar"));
  EXPECT_TRUE(Contains(errors.lines[0], "locomotion.json"));
  EXPECT_TRUE(Contains(errors.lines[0], "clip 'Swing' event 1"));
  EXPECT_TRUE(Contains(errors.lines[0], "'CutStartFunc'"));

  // A controller given later is checked at once, each missing operation once.
  errors.lines.clear();
  a.SetController(Load("ride.json"));
  // The component answers none of ride.json's three operations, so each gives a line.
  ASSERT_EQ(errors.lines.size(), 3u);
  EXPECT_TRUE(Contains(errors.lines[0], "ride.json"));

  // A misspelt parameter set every frame is reported once, not every frame.
  errors.lines.clear();
  a.SetController(Load("locomotion.json"));
  // Cleared again because the change of controller can itself report missing operations, which
  // must not count towards the parameter's single line.
  errors.lines.clear();
  for (int i = 0; i < 3; ++i) a.SetFloat("Sped", 1.0f);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_TRUE(Contains(errors.lines[0], "'Sped'"));
}

// ---------------------------------------------------------------- enabled, reset, copies

TEST(AnimatorPlayback, ADisabledAnimatorOrAnInactiveObjectDoesNotAdvance) {
  Rig rig("ride.json", kRideOperations);
  for (int i = 0; i < 6; ++i) rig.engine.Step(kFrame);
  // Six frames are 0.1 s, or 0.4 of the 0.25 s clip: rideStart has fired and Creak, at 0.11 s, is
  // just ahead, so even one stray frame would add a call.
  const float paused = rig.animator.normalizedTime();
  const std::size_t fired = rig.log.calls.size();

  rig.animator.SetEnabled(false);
  for (int i = 0; i < 30; ++i) rig.engine.Step(kFrame);
  rig.animator.SetEnabled(true);
  // The animator is enabled again here, so this second half shows that an inactive object alone
  // stops it.
  rig.object.SetActive(false);
  for (int i = 0; i < 30; ++i) rig.engine.Step(kFrame);
  // Compared exactly, since nothing may have touched the time in 60 idle frames.
  EXPECT_EQ(rig.animator.normalizedTime(), paused);
  EXPECT_EQ(rig.log.calls.size(), fired);

  // Enabled again it carries on from where it stopped.
  rig.object.SetActive(true);
  rig.engine.Step(kFrame);
  // One frame adds (1/60) / 0.25, about 0.067 of a pass; the idle second is not caught up.
  EXPECT_NEAR(rig.animator.normalizedTime(), paused + kFrame / 0.25, 1e-5);
}

// A ride rewinds and disables its animator at the release and enables it at the next ride:
// the pass-start event must come again.
TEST(AnimatorPlayback, ResetPlaybackTimeRewindsToTheDefaultStateAndReplaysItsStart) {
  Rig rig("ride.json", kRideOperations);
  Animator& a = rig.animator;
  for (int i = 0; i < 36; ++i) rig.engine.Step(kFrame);
  // The second argument is the normalized time to start from, here the middle of the clip.
  EXPECT_TRUE(a.PlayState("Rest", 0.5f));
  EXPECT_TRUE(a.IsInState("Rest"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
  // An unknown state is refused with false and leaves the current one playing.
  EXPECT_FALSE(a.PlayState("Spinn"));
  EXPECT_TRUE(a.IsInState("Rest"));

  a.ResetPlaybackTime();
  a.SetEnabled(false);
  EXPECT_TRUE(a.IsInState("Spin"));
  EXPECT_EQ(a.normalizedTime(), 0.0f);
  // Forget the events of the first run, so that only what follows the rewind is compared.
  rig.log.calls.clear();
  // Frames spent disabled must not use up the start event that the rewind has made due again.
  for (int i = 0; i < 10; ++i) rig.engine.Step(kFrame);
  a.SetEnabled(true);
  rig.engine.Step(kFrame);
  // One frame reaches only 0.017 s, short of Creak at 0.11 s, so rideStart stands alone.
  EXPECT_EQ(rig.log.names(), std::vector<std::string>{"rideStart"});
}

TEST(AnimatorPlayback, RebindAlsoRestoresParameterDefaultsWhichResetKeeps) {
  Rig rig("locomotion.json", kAvatarOperations);
  Animator& a = rig.animator;
  a.SetFloat("Speed", 0.5f);
  a.SetInteger("Level", 3);
  a.SetBool("hitNow", true);
  // With `hitNow` up this leaves Locomotion, which gives the reset a state to come back from.
  a.Evaluate(0.3f);
  a.ResetPlaybackTime();
  EXPECT_TRUE(a.IsInState("Locomotion"));
  EXPECT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_EQ(a.GetInteger("Level"), 3);
  a.Rebind();
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  EXPECT_EQ(a.GetInteger("Level"), 0);
  EXPECT_FALSE(a.GetBool("hitNow"));
  // Had `hitNow` survived, this step would enter Swing at once.
  a.Evaluate(0);
  EXPECT_TRUE(a.IsInState("Locomotion"));
}

TEST(AnimatorPlayback, AnInstantiatedCopyPlaysOnItsOwnFromTheDefaultState) {
  Engine engine;
  GameObject& visitor = engine.CreateTemplate("Visitor");
  Animator& original = visitor.AddComponent<Animator>(Load("ride.json"));
  original.applyRootMotion = true;
  // Moves the template out of its default state, so that finding the copy in Spin proves the
  // playing state is not carried over.
  original.PlayState("Rest");
  EventLog& originalLog = visitor.AddComponent<EventLog>(kRideOperations);

  GameObject& copy = engine.Instantiate(visitor);
  Animator* animator = copy.GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // Both point to the same controller object; only the playback state is separate.
  EXPECT_EQ(animator->controller(), original.controller());
  EXPECT_TRUE(animator->applyRootMotion);
  EXPECT_TRUE(animator->IsInState("Spin"));
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  // Only the copy is counted: the template's animator takes no part in the engine's steps, as its
  // empty log and its time of 0 confirm.
  EXPECT_EQ(engine.GetSystem<AnimationSystem>().animatorCount(), 1u);
  EXPECT_EQ(copy.GetComponent<EventLog>()->names(), std::vector<std::string>{"rideStart"});
  EXPECT_TRUE(originalLog.calls.empty());
  EXPECT_EQ(original.normalizedTime(), 0.0f);
}

// An event may disable, deactivate, destroy or re-point the animator it comes from, or another
// one. A 0.3 s frame crosses rideStart, Creak, RideEnd and the next rideStart; Creak acts.
TEST(AnimatorPlayback, AnEventCallbackMayStopOrDestroyAnimatorsMidStep) {
  struct Case {
    const char* name;
    std::function<void(Rig&, Animator& other)> act;
    // The events this rig must still receive in the long frame, in order.
    std::vector<std::string> fired;
    bool otherPlays;
  };
  // 0.3 s passes the times 0, 0.11, 0.25 and again 0.25 for the next pass; the second Creak would
  // come at 0.36.
  const std::vector<std::string> all = {"rideStart", "Creak", "RideEnd", "rideStart"};
  // Stopping the animator, changing its state or swapping its controller drops the rest of the
  // frame's events. Destroying the object does not: that case expects the full list.
  const std::vector<std::string> cut = {"rideStart", "Creak"};
  const Case cases[] = {
      {"disables itself", [](Rig& r, Animator&) { r.animator.SetEnabled(false); }, cut, true},
      {"deactivates its object", [](Rig& r, Animator&) { r.object.SetActive(false); }, cut, true},
      {"destroys its object", [](Rig& r, Animator&) { r.engine.Destroy(r.object); }, all, true},
      {"plays another state", [](Rig& r, Animator&) { r.animator.PlayState("Rest"); }, cut, true},
      {"swaps the controller",
       [](Rig& r, Animator&) { r.animator.SetController(Load("locomotion.json")); }, cut, true},
      {"disables the next animator", [](Rig&, Animator& other) { other.SetEnabled(false); }, all,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig("ride.json", kRideOperations);
    GameObject& otherObject = rig.engine.CreateObject("other");
    // Created after the rig's animator, so it has not played yet when the rig's Creak acts, and
    // disabling it then leaves its time at 0.
    Animator& other = otherObject.AddComponent<Animator>(Load("ride.json"));
    otherObject.AddComponent<EventLog>(kRideOperations);
    // Kept outside the rig's object, which one case destroys.
    std::vector<std::string> fired;
    bool acted = false;
    rig.log.onCall = [&](std::string_view op) {
      fired.emplace_back(op);
      if (op == "Creak" && !acted) {
        // Set before acting, so the action runs at most once even if it leads to further events.
        acted = true;
        c.act(rig, other);
      }
    };
    rig.engine.Step(0.3);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(other.normalizedTime() > 0, c.otherPlays);
    // Later frames run on without the stopped or destroyed ones.
    for (int i = 0; i < 3; ++i) rig.engine.Step(kFrame);
  }
}

TEST(AnimatorPlayback, TheIkPassFollowsEachStepOnlyWhenAsked) {
  Rig rig("locomotion.json", kAvatarOperations);
  IkProbe& probe = rig.object.AddComponent<IkProbe>();
  rig.engine.Step(kFrame);
  // The IK pass is off unless requested.
  EXPECT_TRUE(probe.layers.empty());
  rig.animator.ikPass = true;
  rig.engine.Step(kFrame);
  rig.animator.Evaluate(0);
  // One entry from the engine step and one from Evaluate(0): a step without time still runs the
  // pass, for layer 0.
  EXPECT_EQ(probe.layers, (std::vector<int>{0, 0}));
}
