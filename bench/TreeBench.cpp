// The tree-state file rewrite that every cut and every regrown tree pays: 200 records through
// the registry's write. Budget: 0.2 ms per rewrite.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/content/GameAssets.h"
#include "game/content/TreeContent.h"
#include "game/persistence/JsonHelper.h"
#include "game/trees/TreesHandler.h"

namespace {

namespace fs = std::filesystem;

void BM_TreeStateFileRewrite200Trees(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("fairground-tree-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    engine::EngineOptions options;
    options.dataFolder = dir;
    engine::Engine engine(options);
    auto& handler = engine.CreateObject("Trees Handler").AddComponent<fairground::TreesHandler>();
    handler.treeStatuses.assign(200, {3});
    int i = 0;
    for (auto _ : state) {
      // A cut changes one stage, then the whole file is rewritten.
      handler.treeStatuses[static_cast<std::size_t>(i % 200)].cutStage = i % 4;
      ++i;
      handler.WriteStoreFile();
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_TreeStateFileRewrite200Trees)->Unit(benchmark::kMicrosecond);

// A frame of the park's trees alone, standing still (regions, site volumes and all): what the
// trees add to the full park's 0.3 ms frame.
void BM_ParkTreesIdleFrame(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("fairground-tree-frame-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    engine::EngineOptions options;
    options.dataFolder = dir;
    engine::Engine engine(options);
    engine.RegisterScene(
        "Trees", [assets = fairground::GameAssets::Load()](engine::Engine& e, engine::Scene&) {
          fairground::NamedObjects named;
          fairground::BuildTreeContent(e, *assets, named);
        });
    engine.LoadScene("Trees");
    for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_ParkTreesIdleFrame)->Unit(benchmark::kMicrosecond);

// The text alone, to tell the JSON's share of a rewrite from the file system's.
void BM_TreeStateJson200Trees(benchmark::State& state) {
  std::vector<fairground::TreesHandler::TreesStatusData> statuses(200, {3});
  for (auto _ : state) benchmark::DoNotOptimize(fairground::JsonHelper::ToJson(statuses));
}
BENCHMARK(BM_TreeStateJson200Trees)->Unit(benchmark::kMicrosecond);

}  // namespace
