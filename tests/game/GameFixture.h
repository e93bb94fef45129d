// A Game scene in a temporary data folder, driven frame by frame like the headless runner.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/storage/Preferences.h"
#include "game/GameHost.h"
#include "game/content/GameScenes.h"

namespace fairground::testing {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps runs side by side (two checkouts, a sanitizer build) apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("fg-game-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Starts the app through the game's host; `beforeLoad` may set preferences or services
  // before the scene is built.
  void Boot(const std::function<void(engine::Engine&)>& beforeLoad = {}) {
    StartHost();
    if (beforeLoad) beforeLoad(*engine_);
    ASSERT_TRUE(host_->LoadScene(kGameScene));
  }
  // The host alone, no scene loaded yet (for a test that builds a scene of its own).
  void StartHost() {
    GameHostOptions o;
    o.dataFolder = dir_;
    o.seed = 7;
    o.wallClock = &wallClock_;
    o.assets = assets_;  // read once per test, kept across restarts
    host_ = std::make_unique<GameHost>(std::move(o));
    assets_ = host_->assets();
    engine_ = &host_->engine();
  }
  // Quits the app and starts it again on the same data folder.
  void Restart(const std::function<void(engine::Engine&)>& beforeLoad = {}) {
    host_->Quit();
    Drop();
    Boot(beforeLoad);
  }
  // Ends the running app without quitting it, as a crash or a killed process would.
  void Drop() {
    host_.reset();
    engine_ = nullptr;
  }

  void Frame() {
    engine_->Step(kFrame);
    wallClock_.Advance(kFrame);
  }
  // Past the game manager's first frame and its first level assessment, which switch on the
  // build sites of the levels reached (0.2 s in), and restored establishments with them.
  void RunPastUnlock() { RunFor(0.3); }
  void RunFor(double seconds) {
    auto frames = static_cast<long>(seconds / kFrame + 0.5);
    for (long i = 0; i < frames; ++i) Frame();
  }
  // Bounded: fails the test instead of hanging.
  bool RunUntil(long maxFrames, const std::function<bool()>& done) {
    for (long i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  engine::Engine& engine() { return *engine_; }
  engine::PlatformServices& services() { return engine_->GetSystem<engine::PlatformServices>(); }
  engine::SimulatedAdNetwork& ads() { return *services().simulatedAds(); }
  engine::Preferences& prefs() { return engine_->prefs(); }
  engine::GameObject* Object(const std::string& name) {
    return engine_->FindIncludingInactive(name);
  }
  double Now() const { return engine_->clock().time(); }

  std::filesystem::path dir_;
  engine::ManualWallClock wallClock_;
  std::shared_ptr<const GameAssets> assets_;
  std::unique_ptr<GameHost> host_;
  engine::Engine* engine_ = nullptr;  // the host's
};

}  // namespace fairground::testing
