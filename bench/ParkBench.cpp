// The real Game scene on a fresh park, headless: the frame at 1/60 s and in fast-forward at
// 1/20 s, start-up to the first frame (navmesh bake included) and the tree-state rewrite a cut
// pays. Budgets (idle park, one core): <= 50 us per 1/60 s frame, >= 400x real time at 1/20 s,
// start-up <= 250 ms. The full park (every establishment built, the whole park open, 60 or more
// visitors walking, queueing and riding): <= 200 us per 1/60 s frame, >= 250x at 1/20 s. The
// fuel tick of every establishment together <= 20 us per second of play. The navmesh rebake of a
// level-up (one frame's stall for the visitors) <= 150 ms. Run pinned to one core:
// `taskset -c 2 build/bench/fairground_bench --benchmark_filter=Park`.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameHost.h"
#include "game/content/GameScenes.h"
#include "game/building/PropertyBase.h"
#include "game/core/GameManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/trees/TreesHandler.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/NPCBehaviourNew.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the benchmark's own, gone when it is.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& what)
      : path_(fs::temp_directory_path() /
              ("fairground-park-bench-" + what + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The game as the runner starts it, through the game's host, on a fixed frame time.
class Park {
 public:
  explicit Park(const fs::path& dataFolder) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    fairground::GameHostOptions o;
    o.dataFolder = dataFolder;
    o.seed = 7;
    o.wallClock = &wallClock_;
    host_ = std::make_unique<fairground::GameHost>(std::move(o));
    host_->LoadScene(fairground::kGameScene);
    // Visitors ask for the navmesh on their first walk; start-up pays for it either way.
    host_->engine().GetSystem<engine::NavMeshSystem>().EnsureBaked();
  }
  ~Park() { host_->Quit(); }

  void Frame(double seconds) {
    host_->engine().Step(seconds);
    wallClock_.Advance(seconds);
  }
  engine::Engine& engine() { return host_->engine(); }

 private:
  engine::ManualWallClock wallClock_;
  std::unique_ptr<fairground::GameHost> host_;
};

// Past the start-up window and the HUD's entrance, so the frame is the idle park's.
constexpr double kSettleSeconds = 10;

void RunFrames(benchmark::State& state, double frameSeconds) {
  BenchFolder folder("frame");
  Park park(folder.path());
  for (double t = 0; t < kSettleSeconds; t += frameSeconds) park.Frame(frameSeconds);
  for (auto _ : state) park.Frame(frameSeconds);
  state.counters["trigger tests per step"] = static_cast<double>(
      park.engine().GetSystem<engine::PhysicsWorld>().triggerTestsLastStep());
  // Game seconds per second of the frame's own (CPU) time: "x real time" is this figure.
  state.counters["x real time"] = benchmark::Counter(
      frameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ParkIdleFrame60(benchmark::State& state) { RunFrames(state, 1.0 / 60); }
BENCHMARK(BM_ParkIdleFrame60)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Fast-forward: 2 or 3 fixed physics steps a frame.
void BM_ParkIdleFrame20(benchmark::State& state) { RunFrames(state, 1.0 / 20); }
BENCHMARK(BM_ParkIdleFrame20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Every site built and the last park level's area open (the navmesh baked for it); the crowd
// fed faster than its own loop (a send every half second) until 60 visitors are out.
void OpenTheFullPark(Park& park, double frameSeconds) {
  // The last level's unlock: every site and the last area on, the navmesh baked again next frame.
  fairground::GameManager::Instance()->UnlockedBases(5);
  park.Frame(frameSeconds);
  for (auto* site : park.engine().FindObjectsOfType<fairground::PropertyBase>(true)) {
    site->buildCost = 0;
    site->CheckBuildStatus();
  }
  auto* crowd = fairground::CrowdManager::Instance();
  const long perSend = static_cast<long>(0.5 / frameSeconds);
  for (long f = 0; f < static_cast<long>(240 / frameSeconds); ++f) {
    if (f % perSend == 0) crowd->SendOnce();
    park.Frame(frameSeconds);
  }
}

void RunFullParkFrames(benchmark::State& state, double frameSeconds) {
  BenchFolder folder("full");
  Park park(folder.path());
  for (double t = 0; t < kSettleSeconds; t += frameSeconds) park.Frame(frameSeconds);
  OpenTheFullPark(park, frameSeconds);
  auto* crowd = fairground::CrowdManager::Instance();
  const long perSend = static_cast<long>(0.5 / frameSeconds);
  long frame = 0;
  for (auto _ : state) {
    if (++frame % perSend == 0) crowd->SendOnce();
    park.Frame(frameSeconds);
  }
  int active = 0, errand = 0;
  for (auto* npc : park.engine().FindObjectsOfType<fairground::NPCBehaviourNew>()) {
    ++active;
    errand += npc->inWorkMode ? 1 : 0;
  }
  state.counters["visitors"] = active;
  state.counters["in park"] = crowd->VisitorsInPark();
  state.counters["on errand"] = errand;
  state.counters["walking"] = park.engine().GetSystem<engine::NavMeshSystem>().crowdAgentCount();
  state.counters["trigger tests per step"] = static_cast<double>(
      park.engine().GetSystem<engine::PhysicsWorld>().triggerTestsLastStep());
  state.counters["x real time"] = benchmark::Counter(
      frameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FullParkCrowdFrame60(benchmark::State& state) { RunFullParkFrames(state, 1.0 / 60); }
BENCHMARK(BM_FullParkCrowdFrame60)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FullParkCrowdFrame20(benchmark::State& state) { RunFullParkFrames(state, 1.0 / 20); }
BENCHMARK(BM_FullParkCrowdFrame20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From nothing to the first frame of the Game scene on a fresh data folder: engine, content,
// navmesh bake, first-run files and the first Step.
void BM_ParkStartUpToFirstFrame(benchmark::State& state) {
  int run = 0;
  double bakeMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<BenchFolder>("startup-" + std::to_string(run++));
    state.ResumeTiming();
    {
      Park park(folder->path());
      park.Frame(1.0 / 60);
      state.PauseTiming();
      bakeMs = park.engine().GetSystem<engine::NavMeshSystem>().lastBakeMilliseconds();
    }
    folder.reset();
    state.ResumeTiming();
  }
  state.counters["bake ms"] = bakeMs;
}
// Wall time: the bake runs on worker threads (pinned to one core, they share it).
BENCHMARK(BM_ParkStartUpToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();

// The level-up's rebake: the whole park open and built, 40 visitors out, the navmesh baked again
// as UnlockedBases does when the ground object changes, every walking visitor put back on it.
// Wall time: the bake runs on worker threads. The frame it falls in stalls the visitors by this.
void BM_ParkLevelUpRebake(benchmark::State& state) {
  BenchFolder folder("rebake");
  Park park(folder.path());
  for (double t = 0; t < kSettleSeconds; t += 1.0 / 20) park.Frame(1.0 / 20);
  fairground::GameManager::Instance()->UnlockedBases(5);
  park.Frame(1.0 / 20);
  for (auto* site : park.engine().FindObjectsOfType<fairground::PropertyBase>()) {
    site->buildCost = 0;
    site->CheckBuildStatus();
  }
  auto* crowd = fairground::CrowdManager::Instance();
  for (int f = 0; f < 40 * 10; ++f) {
    if (f % 10 == 0) crowd->SendOnce();
    park.Frame(1.0 / 20);
  }
  auto& nav = park.engine().GetSystem<engine::NavMeshSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Rebake());
  state.counters["bake ms"] = nav.lastBakeMilliseconds();
  state.counters["walking"] = nav.crowdAgentCount();
}
BENCHMARK(BM_ParkLevelUpRebake)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One cut's write: the park's registry stores a stage and rewrites the whole tree-state file.
void BM_ParkTreeStateRewrite(benchmark::State& state) {
  BenchFolder folder("trees");
  Park park(folder.path());
  park.Frame(1.0 / 60);
  auto* registry = fairground::TreesHandler::Instance();
  if (!registry || registry->treeStatuses.empty()) {
    state.SkipWithError("the park has no tree registry");
    return;
  }
  const int trees = static_cast<int>(registry->treeStatuses.size());
  int i = 0;
  for (auto _ : state) {
    registry->SetStage(i % trees, i % 3);
    ++i;
  }
  if (!fs::exists(folder.path() / registry->FileName()))
    state.SkipWithError("the tree-state file was not written");
  state.counters["trees"] = trees;
}
BENCHMARK(BM_ParkTreeStateRewrite)->Unit(benchmark::kMicrosecond);

// One second of play for the tanks: every establishment of the park built, each burns once
// (read the store, the level's burn, write the store, the warning).
void BM_ParkFuelTickAll(benchmark::State& state) {
  BenchFolder folder("fuel");
  Park park(folder.path());
  for (auto* tank : park.engine().FindObjectsOfType<fairground::EnergyProvider>(true))
    tank->gameObject().SetActive(true);
  for (double t = 0; t < kSettleSeconds; t += 1.0 / 20) park.Frame(1.0 / 20);
  auto tanks = park.engine().FindObjectsOfType<fairground::EnergyProvider>();
  for (auto _ : state)
    for (auto* tank : tanks) tank->FuelTick();
  state.counters["establishments"] = static_cast<double>(tanks.size());
}
BENCHMARK(BM_ParkFuelTickAll)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
