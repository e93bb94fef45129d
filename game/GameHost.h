// The one way the game starts: the desktop front end, the headless runner, the tests and the
// benchmarks all make a GameHost. It creates the engine on the data folder, puts in the front
// end's own services, reads the assets, builds the services that live across scenes (the ad
// manager, the analytics reporter) and registers the scenes, so every entry point runs the same
// content. What the entry point chooses (sound output, rumble, the browser; a manual wall clock;
// the seed) comes in through GameHostOptions; what it leaves empty keeps the engine's local
// implementation (silent audio, recorded haptics and links, the simulated ad network).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/services/Platform.h"
#include "engine/services/UrlOpener.h"
#include "game/core/StateDump.h"

namespace fairground {

struct GameAssets;

struct GameHostOptions {
  // The persistent data folder; empty keeps the preferences in memory.
  std::filesystem::path dataFolder;
  std::uint64_t seed = engine::EngineOptions{}.seed;
  // Not owned; the system clock when null. A runner's clock outlives its restarts.
  engine::WallClock* wallClock = nullptr;
  // Assets read before (a restart keeps the first read); read afresh when null, from
  // `assetSource` (a folder or a zip archive such as build/assets.zip), or from the built-in
  // assets folder when that is empty too.
  std::shared_ptr<const GameAssets> assets;
  std::filesystem::path assetSource;
  std::unique_ptr<engine::AudioOutput> audio;
  std::unique_ptr<engine::HapticsService> haptics;
  std::unique_ptr<engine::UrlOpener> urls;
  // Replaces the content's cross-promotion catalogue address on every platform when set.
  std::string houseAdsUrl;
};

class GameHost {
 public:
  // Throws std::runtime_error naming the asset when one is missing or broken.
  explicit GameHost(GameHostOptions options = {});
  // Ends the engine as it is; call Quit() first for an orderly way out of the app.
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::shared_ptr<const GameAssets>& assets() const { return assets_; }

  // Loads "Game" or "Main Menu" (at once outside a frame); false, with a log line, when unknown.
  bool LoadScene(std::string_view name);
  // The way out of the app: OnApplicationQuit everywhere, once however often it is called.
  void Quit();

  // The app went to the background (a phone's home button or a call; the desktop window
  // minimised or out of focus): every component hears OnApplicationPause(true) and writes what it
  // writes at quit (the establishments' quit times), the preferences store is flushed to the disk,
  // then the ad manager hears of it. The front end stops stepping until EnterForeground: the
  // park's clocks stand still, while the wall clock moves on. Once each way, however often told.
  void EnterBackground();
  // Back again: OnApplicationPause(false), then the ad manager hears of it (it shows an app-open
  // advert that is still fresh by the wall clock).
  void EnterForeground();
  bool inBackground() const { return engine_->appPaused(); }
  // The system is short of memory and may end the app: the store is flushed to the disk.
  void LowMemory();

  // The game's state as its subsystems describe it (docs/sim.md lists every field).
  nlohmann::json DumpState(const std::string& label, const StateDump::PartFilter& keep = {}) {
    return dump_.Write(*engine_, label, keep);
  }

 private:
  StateDump dump_;
  std::shared_ptr<const GameAssets> assets_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fairground
