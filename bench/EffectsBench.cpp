// What the visual effects add to every frame of the park: the avatar's view ray (two casts from
// the camera) and every scenery fader's check of what it met, over the whole Game scene with the
// avatar behind a tree, so one fader fades and sets its alpha each frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/log/Log.h"
#include "game/GameHost.h"
#include "game/content/GameScenes.h"
#include "game/core/ReferenceManager.h"
#include "game/ui/FadeCheck.h"
#include "game/ui/ObjectFade.h"

namespace {

namespace fs = std::filesystem;

void BM_ViewRayAndFaders(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("fairground-effects-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::ManualWallClock clock;
    fairground::GameHostOptions o;
    o.dataFolder = dir;
    o.seed = 7;
    o.wallClock = &clock;
    fairground::GameHost host(std::move(o));
    host.LoadScene(fairground::kGameScene);
    engine::Engine& engine = host.engine();
    for (int i = 0; i < 200; ++i) engine.Step(1.0 / 60);  // the avatar is chosen at 2.5 s
    auto* refs = fairground::ReferenceManager::Instance();
    engine::GameObject* tree = engine.FindIncludingInactive("Tree 1");
    if (!refs || !refs->player || !tree) {
      state.SkipWithError("no avatar or no tree");
      return;
    }
    refs->player->transform().SetPosition(tree->transform().position() + engine::Vec3{0, 0, 1.3f});
    for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);
    auto* check = refs->player->GetComponent<fairground::FadeCheck>();
    const auto faders = engine.FindObjectsOfType<fairground::ObjectFade>();
    for (auto _ : state) {
      check->Update();
      for (fairground::ObjectFade* f : faders) f->Update();
    }
    state.counters["faders"] = static_cast<double>(faders.size());
    host.Quit();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ViewRayAndFaders)->Unit(benchmark::kMicrosecond);

}  // namespace
