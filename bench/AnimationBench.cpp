// The animation step of a busy park: 200 characters on an avatar-like controller (an idle, walk
// and run blend with footstep events, root motion moving the transform). Budget: one
// AnimationSystem::Step for all 200 in at most 0.05 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

constexpr int kCharacters = 200;
constexpr float kFrame = 1.0f / 60.0f;

constexpr std::string_view kController = R"({
  "parameters": [
    {"name": "Speed", "type": "float"}, {"name": "hitNow", "type": "bool"},
    {"name": "Wave", "type": "trigger"}],
  "clips": [
    {"name": "Idle", "length": 2.0, "loop": true},
    {"name": "Walk", "length": 1.0, "loop": true, "rootMotionSpeed": 1.5,
     "events": [{"time": 0.3, "operation": "Footstep"}, {"time": 0.8, "operation": "Footstep"}]},
    {"name": "Run", "length": 0.6, "loop": true, "rootMotionSpeed": 4.0,
     "events": [{"time": 0.1, "operation": "Footstep"}, {"time": 0.4, "operation": "Footstep"}]},
    {"name": "Swing", "length": 1.0, "events": [{"time": 0.5, "operation": "Footstep"}]},
    {"name": "Wave", "length": 0.5}],
  "states": [
    {"name": "Locomotion", "blendTree": {"parameter": "Speed", "children": [
      {"threshold": 0, "clip": "Idle"}, {"threshold": 0.5, "clip": "Walk"},
      {"threshold": 1, "clip": "Run"}]}},
    {"name": "Swing", "clip": "Swing"}, {"name": "Wave", "clip": "Wave"}],
  "transitions": [
    {"from": "Locomotion", "to": "Swing", "conditions": [{"parameter": "hitNow", "mode": "true"}]},
    {"from": "Swing", "to": "Locomotion", "exitTime": 1.0},
    {"from": "Any", "to": "Wave", "conditions": [{"parameter": "Wave", "mode": "trigger"}]},
    {"from": "Wave", "to": "Locomotion", "exitTime": 1.0}]
})";

class Footsteps : public Component {
 public:
  bool CallOperation(std::string_view name, bool probeOnly) override {
    if (name != "Footstep") return false;
    if (!probeOnly) ++steps;
    return true;
  }
  int steps = 0;
};

// A park of walkers at assorted speeds; every eighth one swings at a tree.
class Park {
 public:
  Park() {
    auto controller = ParseAnimatorController(kController, "bench").controller();
    for (int i = 0; i < kCharacters; ++i) {
      GameObject& o = engine.CreateObject("walker " + std::to_string(i));
      o.transform().SetEulerAngles({0, i * 1.8f, 0});
      Animator& a = o.AddComponent<Animator>(controller);
      a.applyRootMotion = true;
      a.SetFloat("Speed", static_cast<float>(i % 11) / 10.0f);
      a.SetBool("hitNow", i % 8 == 0);
      o.AddComponent<Footsteps>();
      animators[i] = &a;
    }
    engine.Step(kFrame);  // first frame: Start checks the event receivers
  }
  Engine engine;
  Animator* animators[kCharacters] = {};
};

void BM_AnimationStep200(benchmark::State& state) {
  Park park;
  auto& system = park.engine.GetSystem<AnimationSystem>();
  for (auto _ : state) system.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AnimationStep200)->Unit(benchmark::kMicrosecond);

// The same with the locomotion code's per-frame parameter work: a damped speed by id.
void BM_AnimationStep200WithDampedSpeed(benchmark::State& state) {
  Park park;
  auto& system = park.engine.GetSystem<AnimationSystem>();
  constexpr int kSpeed = Animator::ParameterId("Speed");
  int frame = 0;
  for (auto _ : state) {
    const float target = (++frame / 120) % 2 ? 1.0f : 0.2f;
    for (Animator* a : park.animators) a->SetFloat(kSpeed, target, 0.1f, kFrame);
    system.Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AnimationStep200WithDampedSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace
