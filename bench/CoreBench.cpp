// Engine core costs: per-component frame dispatch, routine start and resume, asking for an
// absent manager, and template copies.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

struct Ticker : Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct Waiter : Component {
  Routine Loop() {
    for (;;) co_await NextFrame();
  }
  Routine Once() { co_await NextFrame(); }
};

// One frame with 10,000 ticking components; reported per component.
void BM_FrameDispatch10k(benchmark::State& state) {
  Engine engine;
  constexpr int kCount = 10'000;
  for (int i = 0; i < kCount; ++i) engine.CreateObject("t").AddComponent<Ticker>();
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// 10,000 routines resumed once per frame; reported per resume.
void BM_RoutineResume10k(benchmark::State& state) {
  Engine engine;
  constexpr int kCount = 10'000;
  for (int i = 0; i < kCount; ++i) {
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    w.StartCoroutine(w.Loop());
  }
  engine.Step(1.0 / 60);
  for (auto _ : state) engine.routines().RunDue(), engine.clock().BeginFrame(1.0 / 60);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume10k)->Unit(benchmark::kMicrosecond);

// Starting 10,000 routines that each run to their first suspension, then finishing them.
void BM_RoutineStart10k(benchmark::State& state) {
  Engine engine;
  constexpr int kCount = 10'000;
  std::vector<Waiter*> waiters;
  for (int i = 0; i < kCount; ++i)
    waiters.push_back(&engine.CreateObject("w").AddComponent<Waiter>());
  for (auto _ : state) {
    for (Waiter* w : waiters) w->StartCoroutine(w->Once());
    engine.Step(1.0 / 60);  // each resumes once and ends
  }
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineStart10k)->Unit(benchmark::kMicrosecond);

struct Absent : Singleton<Absent> {};

// Asking for a manager the scene does not have, in a park-sized scene of 3,000 objects: the miss
// is remembered, so this is a comparison; the walk over the scene it saves is the next one.
void BM_SingletonMissIn3kObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 3'000; ++i) engine.CreateObject("o").AddComponent<Ticker>();
  engine.Step(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(Absent::Instance());
}
BENCHMARK(BM_SingletonMissIn3kObjects);

void BM_SceneWalkFor3kObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 3'000; ++i) engine.CreateObject("o").AddComponent<Ticker>();
  engine.Step(1.0 / 60);
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindObjectOfType<Absent>());
}
BENCHMARK(BM_SceneWalkFor3kObjects)->Unit(benchmark::kMicrosecond);

// A template shaped like a tree's cash burst (14 spots, a component listing them) copied and
// destroyed again; the cost of a copy with its reference remapping.
struct Spots : Component {
  std::vector<Ref<GameObject>> spots;
};

void BM_InstantiateBurstTemplate(benchmark::State& state) {
  Engine engine;
  GameObject& tmpl = engine.CreateTemplate("Burst");
  Spots& spots = tmpl.AddComponent<Spots>();
  for (int i = 0; i < 14; ++i) spots.spots.push_back(&engine.CreateObject("Spot", &tmpl));
  for (auto _ : state) {
    engine.Destroy(engine.Instantiate(tmpl));
    engine.Step(1.0 / 60);
  }
}
BENCHMARK(BM_InstantiateBurstTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
