// Navigation on a park-sized mesh: the crowd update the game pays every frame for its walking
// visitors (budget: 0.25 ms for 60 walkers), the bake the Game scene pays once at start-up, and
// the cost of planning paths across the park.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfPark = 100.0f;

// A 200 x 200 m park: a 6 x 6 grid of 10 x 10 m establishments on 30 m centres, 150 tree
// trunks and a few fences. Agents start spread over the park.
class Park {
 public:
  explicit Park(int walkers) {
    GameObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::NavWalkable>(Vec3{2 * kHalfPark, 1, 2 * kHalfPark});
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        Obstacle({-75.0f + 30.0f * static_cast<float>(i), -75.0f + 30.0f * static_cast<float>(j)},
                 {10, 3, 10});
    for (int t = 0; t < 150; ++t) Obstacle(RandomSpot(), {0.8f, 4, 0.8f});
    for (int f = 0; f < 8; ++f) Obstacle(RandomSpot(), {12, 1.2f, 0.3f});
    for (int a = 0; a < walkers; ++a) {
      GameObject& o = engine.CreateObject("Visitor" + std::to_string(a));
      o.transform().SetPosition(Spot());
      agents.push_back(&o.AddComponent<engine::NavMeshAgent>());
    }
    for (auto* a : agents) a->SetDestination(Spot());
  }

  engine::NavMeshSystem& nav() { return engine.GetSystem<engine::NavMeshSystem>(); }

  // A walkable spot between the establishments.
  Vec3 Spot() {
    const float x = -90.0f + 30.0f * static_cast<float>(engine.random().Range(0, 7));
    const float z = -90.0f + 180.0f * engine.random().Value();
    return engine.random().Value() < 0.5f ? Vec3{x, 0, z} : Vec3{z, 0, x};
  }

  // Keeps everyone walking: a new destination for whoever has arrived.
  void Retarget() {
    for (auto* a : agents)
      if (a->hasArrived()) a->SetDestination(Spot());
  }

  engine::Engine engine;
  std::vector<engine::NavMeshAgent*> agents;

 private:
  Vec3 RandomSpot() {
    return {-kHalfPark + 2 * kHalfPark * engine.random().Value(), 0,
            -kHalfPark + 2 * kHalfPark * engine.random().Value()};
  }
  void Obstacle(Vec3 at, Vec3 size) {
    GameObject& o = engine.CreateObject("Obstacle");
    o.transform().SetPosition({at.x, size.y / 2, at.z});
    o.AddComponent<engine::NavObstacle>(size);
  }
  void Obstacle(engine::Vec2 at, Vec3 size) { Obstacle(Vec3{at.x, 0, at.y}, size); }
};

void BM_CrowdStep(benchmark::State& state) {
  Park park(static_cast<int>(state.range(0)));
  auto& nav = park.nav();
  for (int i = 0; i < 120; ++i) nav.Step(kFrame);  // paths planned, everyone under way
  int frame = 0;
  for (auto _ : state) {
    nav.Step(kFrame);
    if (++frame % 120 == 0) {
      state.PauseTiming();
      park.Retarget();
      state.ResumeTiming();
    }
  }
  state.counters["walkers"] = nav.crowdAgentCount();
}
BENCHMARK(BM_CrowdStep)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BakePark(benchmark::State& state) {
  Park park(0);
  auto& nav = park.nav();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Rebake());
  state.counters["polygons"] = nav.polygonCount();
  state.counters["bake_ms"] = nav.lastBakeMilliseconds();
}
BENCHMARK(BM_BakePark)->Unit(benchmark::kMillisecond);

// One frame in which 10 of 60 visitors each get a new destination across the park: the
// planner's share of a busy frame (compare BM_CrowdStep/60).
void BM_PlanTenPathsInAFrame(benchmark::State& state) {
  Park park(60);
  auto& nav = park.nav();
  nav.SetPathfindingIterationsPerFrame(1 << 20);  // finish within the frame, to time them whole
  for (int i = 0; i < 120; ++i) nav.Step(kFrame);
  std::size_t next = 0;
  bool far = false;
  for (auto _ : state) {
    state.PauseTiming();
    far = !far;
    for (int k = 0; k < 10; ++k) {
      auto* a = park.agents[next++ % park.agents.size()];
      a->SetDestination(far ? Vec3{90, 0, 90} : Vec3{-90, 0, -90});
    }
    state.ResumeTiming();
    nav.Step(kFrame);
  }
}
BENCHMARK(BM_PlanTenPathsInAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// A path query across the park, corner to corner round the establishments (the headless
// runner's walk asks one per walk, and again when the avatar is held up).
void BM_FindPathAcrossThePark(benchmark::State& state) {
  Park park(0);
  auto& nav = park.nav();
  nav.EnsureBaked();
  bool far = false;
  std::size_t corners = 0;
  for (auto _ : state) {
    far = !far;
    const engine::NavPath path =
        far ? nav.FindPath({-90, 0, -90}, {90, 0, 90}) : nav.FindPath({90, 0, -90}, {-90, 0, 90});
    corners = path.corners.size();
    benchmark::DoNotOptimize(corners);
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_FindPathAcrossThePark)->Unit(benchmark::kMicrosecond);
