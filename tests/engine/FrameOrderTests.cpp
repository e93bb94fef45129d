// One frame of the engine from the inside: the order of its passes (fixed steps with their
// physics and trigger reports, Update, routines and delayed calls, animation events, LateUpdate,
// tweens, destruction), the frame time each pass reads, and how many fixed steps a frame holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& what, float dt) {
    lines.push_back(what + " " + std::to_string(static_cast<int>(dt * 1000 + 0.5f)) + "ms");
  }
};

// Hears every pass of the frame and writes down what it heard with the frame time it read.
class Witness : public Component {
 public:
  explicit Witness(Journal* j) : j_(j) {}
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnTriggerStay(Collider&) override { Note("TriggerStay"); }
  void Update() override {
    Note("Update");
    if (doomed) engine().Destroy(*doomed);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  bool CallOperation(std::string_view name, bool probeOnly) override {
    if (name != "Beat") return false;
    if (!probeOnly) Note("AnimationEvent");
    return true;
  }
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Note("Routine");
    }
  }
  void DelayedCall() { Note("DelayedCall"); }
  void Note(const char* what) { j_->Add(what, engine().clock().deltaTime()); }
  GameObject* doomed = nullptr;

 private:
  Journal* j_;
};

class Doomed : public Component {
 public:
  explicit Doomed(Journal* j) : j_(j) {}
  void OnDestroy() override { j_->Add("OnDestroy", engine().clock().deltaTime()); }

 private:
  Journal* j_;
};

}  // namespace

// A 1/20 s frame holds two fixed steps here (0.05 s after a frame that left 0.01 s over makes
// 0.06 s, three steps; this is the frame after a three-step one). Inside the fixed steps and their
// trigger reports the frame time reads as the fixed step; everywhere else as the frame's.
TEST(FrameOrder, PassesRunInTheirOrderAndReadTheirFrameTime) {
  Journal j;
  Engine engine;
  GameObject& zone = engine.CreateObject("zone");
  zone.AddComponent<BoxCollider>().isTrigger = true;
  GameObject& witnessObject = engine.CreateObject("witness");
  Witness& w = witnessObject.AddComponent<Witness>(&j);
  auto& probe = witnessObject.AddComponent<SphereCollider>();
  probe.isTrigger = true;
  auto controller = ParseAnimatorController(
      R"({"clips": [{"name": "Beat", "length": 0.05, "loop": true,
                     "events": [{"time": 0.0, "operation": "Beat"}]}],
          "states": [{"name": "Beat", "clip": "Beat"}]})",
      "beat.json");
  ASSERT_TRUE(controller.ok()) << controller.error();
  witnessObject.AddComponent<Animator>(controller.controller());

  engine.Step(0.05);  // 2 fixed steps, 0.01 s left over
  engine.Step(0.05);  // 3 fixed steps, nothing left over
  ASSERT_NEAR(engine.clock().time(), 0.1, 1e-6);
  w.StartCoroutine(w.EveryFrame());
  w.Invoke(&Witness::DelayedCall, 0.04f);
  engine.GetSystem<TweenSystem>().Value(&witnessObject, 0, 1, 1,
                                        [&](float) { j.Add("Tween", engine.clock().deltaTime()); });
  GameObject& doomed = engine.CreateObject("doomed");
  doomed.AddComponent<Doomed>(&j);
  w.doomed = &doomed;
  j.lines.clear();

  engine.Step(0.05);
  // Routines and delayed calls share one pass; which of the two due goes first is not a rule.
  auto call = std::find(j.lines.begin(), j.lines.end(), "DelayedCall 50ms");
  ASSERT_NE(call, j.lines.end());
  const auto callAt = call - j.lines.begin();
  j.lines.erase(call);
  const std::vector<std::string> expected = {
      "FixedUpdate 20ms", "TriggerStay 20ms", "FixedUpdate 20ms",    "TriggerStay 20ms",
      "Update 50ms",      "Routine 50ms",     "AnimationEvent 50ms", "LateUpdate 50ms",
      "Tween 50ms",       "OnDestroy 50ms"};
  EXPECT_EQ(j.lines, expected);
  EXPECT_TRUE(callAt == 5 || callAt == 6) << "with the routines, after Update: " << callAt;
}

// How many fixed steps frames of a given length hold, and the frame time they read: the fixed
// step's remainder carries over, and a frame longer than 1/3 s (a stall) counts as 1/3 s.
TEST(FrameOrder, FixedStepsPerFrameFollowTheAccumulatedTime) {
  struct Case {
    const char* story;
    double frame;
    std::vector<int> steps;  // fixed steps in each of the first frames
    float deltaTime;
  };
  const Case cases[] = {
      {"1/60 s frames: a step in five of every six", 1.0 / 60, {0, 1, 1, 1, 1, 1, 0}, 1.0f / 60},
      {"1/20 s fast-forward: two, then three", 1.0 / 20, {2, 3, 2, 3}, 0.05f},
      {"a 1 s stall counts as 1/3 s", 1.0, {16, 17, 17}, 1.0f / 3},
  };
  struct Counter : Component {
    void FixedUpdate() override { ++steps; }
    int steps = 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Engine engine;
    Counter& counter = engine.CreateObject("counter").AddComponent<Counter>();
    std::vector<int> steps;
    for (std::size_t f = 0; f < c.steps.size(); ++f) {
      const int before = counter.steps;
      engine.Step(c.frame);
      steps.push_back(counter.steps - before);
      EXPECT_FLOAT_EQ(engine.clock().deltaTime(), c.deltaTime);
    }
    EXPECT_EQ(steps, c.steps);
  }
}
