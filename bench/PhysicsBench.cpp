// Physics on a park-sized scene: 300 static boxes (ground, stalls, trees), 150 trigger zones
// (build sites, pick-up ranges) and 20 walking bodies that cross zones and bump into things.
// Budget: one physics step ≤ 0.15 ms. The avatar's ground probe is a ray cast every frame; the
// sphere sweeps show why it is not a sweep ending in the ground.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;

// What a zone does in the game on every report: a little bookkeeping.
class ZoneCounter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++inside; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { --inside; }
  int inside = 0;
  long stays = 0;
};

struct Walker {
  Rigidbody* body;
  Vec3 center;
  float radius, speed, angle;
};

class ParkScene {
 public:
  ParkScene() : physics(engine.GetSystem<PhysicsWorld>()) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spot(-45.0f, 45.0f), size(1.0f, 3.0f);

    GameObject& ground = engine.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {100, 1, 100};
    for (int i = 0; i < 299; ++i) {
      GameObject& o = engine.CreateObject("scenery");
      const float h = size(rng);
      o.transform().SetPosition({spot(rng), h * 0.5f, spot(rng)});
      o.transform().SetEulerAngles({0, spot(rng) * 4, 0});
      o.AddComponent<BoxCollider>().size = {size(rng), h, size(rng)};
    }
    for (int i = 0; i < 150; ++i) {
      GameObject& o = engine.CreateObject("zone");
      o.transform().SetPosition({spot(rng), 1, spot(rng)});
      if (i % 2) {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {size(rng) + 1, 2, size(rng) + 1};
        box.isTrigger = true;
      } else {
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = size(rng);
        sphere.isTrigger = true;
      }
      o.AddComponent<ZoneCounter>();
    }
    for (int i = 0; i < 20; ++i) {
      GameObject& o = engine.CreateObject("walker");
      Walker w{nullptr, {spot(rng) * 0.8f, 0, spot(rng) * 0.8f}, size(rng) * 3, 2.5f, 0};
      o.transform().SetPosition(w.center + Vec3{w.radius, 1.0f, 0});
      auto& capsule = o.AddComponent<CapsuleCollider>();
      capsule.radius = 0.3f;
      capsule.height = 1.8f;
      w.body = &o.AddComponent<Rigidbody>();
      w.body->constraints = RigidbodyConstraints::FreezeRotation;
      // A detector trigger on a child, like the avatar's.
      GameObject& detector = engine.CreateObject("detector", &o);
      auto& range = detector.AddComponent<SphereCollider>();
      range.radius = 1.0f;
      range.isTrigger = true;
      walkers.push_back(w);
    }
    for (int i = 0; i < 50; ++i) Step();  // settle, so pairs and manifolds exist
  }

  // Root motion along each walker's circle, then the physics step.
  void Step() {
    for (Walker& w : walkers) {
      w.angle += w.speed / w.radius * kStep;
      const Vec3 v{-std::sin(w.angle) * w.speed, 0, std::cos(w.angle) * w.speed};
      w.body->ApplyRootMotion(v, kStep);
    }
    physics.Step(kStep);
  }

  Engine engine;
  PhysicsWorld& physics;
  std::vector<Walker> walkers;
};

void BM_PhysicsStepPark(benchmark::State& state) {
  ParkScene park;
  for (auto _ : state) park.Step();
  state.counters["colliders"] = static_cast<double>(park.physics.colliderCount());
}
BENCHMARK(BM_PhysicsStepPark)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The avatar's ground probe: straight down from the walker, ignoring its own colliders.
void BM_RaycastGroundProbe(benchmark::State& state) {
  ParkScene park;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    Rigidbody* body = park.walkers[i++ % park.walkers.size()].body;
    auto hit = park.physics.Raycast(body->position(), {0, -1, 0}, 2.0f, QueryTriggers::Ignore, ~0u,
                                    &body->gameObject());
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_RaycastGroundProbe)->Unit(benchmark::kNanosecond);

// The avatar's old ground check: a sphere swept down into the ground it stands on. Ending in
// contact, every call runs Bullet's penetration-depth solver (EPA).
void BM_SphereCastIntoTheGround(benchmark::State& state) {
  ParkScene park;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    Rigidbody* body = park.walkers[i++ % park.walkers.size()].body;
    auto hit = park.physics.SphereCast(body->position(), 0.3f, {0, -1, 0}, 1.0f,
                                       QueryTriggers::Ignore, ~0u, &body->gameObject());
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_SphereCastIntoTheGround)->Unit(benchmark::kNanosecond);

// The same sphere swept up through open air: what a sweep costs when it meets nothing.
void BM_SphereCastThroughOpenAir(benchmark::State& state) {
  ParkScene park;
  std::size_t i = 0;
  for (auto _ : state) {
    Rigidbody* body = park.walkers[i++ % park.walkers.size()].body;
    auto hit = park.physics.SphereCast(body->position() + Vec3{0, 4, 0}, 0.3f, {0, 1, 0}, 1.0f,
                                       QueryTriggers::Ignore, ~0u, &body->gameObject());
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_SphereCastThroughOpenAir)->Unit(benchmark::kNanosecond);

// Build sites switch their trigger on and off as they change stage.
void BM_ToggleTriggerAndStep(benchmark::State& state) {
  ParkScene park;
  std::vector<Collider*> zones;
  for (Collider* c : park.engine.FindObjectsOfType<Collider>())
    if (c->isTrigger && c->gameObject().name() == "zone") zones.push_back(c);
  std::size_t i = 0;
  for (auto _ : state) {
    Collider* zone = zones[i++ % zones.size()];
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    park.Step();
  }
}
BENCHMARK(BM_ToggleTriggerAndStep)->Unit(benchmark::kMicrosecond);

}  // namespace
