/*
 * Assembles a runnable game from the options and then passes the app's life-cycle notices on to
 * the engine and the platform services. Construction runs in a fixed order: assets, engine, the
 * front end's services, stored settings, kept services, scenes, and last the parts of the state
 * dump. The pause and quit flags live in the engine, not here, and the methods consult them so
 * that a repeated notice does nothing.
 */
#include "game/GameHost.h"

#include "engine/assets/AssetReader.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/Preferences.h"
#include "game/ads/AdsStateDump.h"
#include "game/ads/HouseAdStateDump.h"
#include "game/building/BuildingStateDump.h"
#include "game/building/DecorationStateDump.h"
#include "game/content/CoreContent.h"
#include "game/content/GameAssets.h"
#include "game/content/GameScenes.h"
#include "game/core/CoreStateDump.h"
#include "game/core/LevelStateDump.h"
#include "game/energy/EnergyStateDump.h"
#include "game/persistence/StorageStateDump.h"
#include "game/player/PlayerStateDump.h"
#include "game/rewards/RewardStateDump.h"
#include "game/services/GameSettings.h"
#include "game/trees/TreeStateDump.h"
#include "game/ui/EffectsStateDump.h"
#include "game/ui/MenuStateDump.h"
#include "game/visitors/VisitorsStateDump.h"

namespace fairground {

namespace {

// The assets are shared and const, so the address goes into a copy; a caller that still holds the
// original sees it unchanged. With no address set, the same pointer comes back and nothing is
// copied.
std::shared_ptr<const GameAssets> WithHouseAdsUrl(std::shared_ptr<const GameAssets> assets,
                                                  const std::string& url) {
  if (url.empty()) return assets;
  auto changed = std::make_shared<GameAssets>(*assets);
  // The json operator[] adds a missing "houseAds" entry as null, and the first assignment below
  // turns that into an object, so content without the section works too.
  nlohmann::json& houseAds = changed->game["houseAds"];
  for (const char* key : {"houseAdAndroidURL", "houseAdIOSUrl", "houseAdDesktopUrl"})
    houseAds[key] = url;
  return changed;
}

std::shared_ptr<const GameAssets> ReadAssets(GameHostOptions& options) {
  if (options.assets) return std::move(options.assets);
  if (options.assetSource.empty()) return GameAssets::Load();
  return GameAssets::Load(*engine::OpenAssets(options.assetSource));
}

}  // namespace

// Assets are read in the initialiser list, so a missing or broken one throws before the engine
// exists.
GameHost::GameHost(GameHostOptions options)
    : assets_(WithHouseAdsUrl(ReadAssets(options), options.houseAdsUrl)) {
  engine::EngineOptions e;
  e.dataFolder = options.dataFolder;
  e.seed = options.seed;
  e.wallClock = options.wallClock;
  engine_ = std::make_unique<engine::Engine>(e);

  // The front end's services go in before anything could reach for the local ones.
  auto& services = engine_->GetSystem<engine::PlatformServices>();
  if (options.haptics) services.SetHaptics(std::move(options.haptics));
  if (options.urls) services.SetUrlOpener(std::move(options.urls));
  if (options.audio) engine_->GetSystem<engine::AudioSystem>().SetOutput(std::move(options.audio));

  settings::ApplyStored(*engine_);
  BuildKeptServices(*engine_, *assets_);
  // Scene registration gets the shared pointer itself and can share ownership; the services above
  // get a plain reference, whose target assets_ keeps alive.
  RegisterGameScenes(*engine_, assets_);

  dump_.Add(std::make_unique<CoreStateDump>());
  dump_.Add(std::make_unique<LevelStateDump>());
  dump_.Add(std::make_unique<PlayerStateDump>());
  dump_.Add(std::make_unique<BuildingStateDump>());
  dump_.Add(std::make_unique<DecorationStateDump>());
  dump_.Add(std::make_unique<VisitorsStateDump>());  // after the establishments it adds to
  dump_.Add(std::make_unique<EnergyStateDump>());    // likewise
  dump_.Add(std::make_unique<TreeStateDump>());
  dump_.Add(std::make_unique<EffectsStateDump>());
  dump_.Add(std::make_unique<RewardStateDump>());
  dump_.Add(std::make_unique<AdsStateDump>());
  dump_.Add(std::make_unique<HouseAdStateDump>());
  dump_.Add(std::make_unique<StorageStateDump>());
  dump_.Add(std::make_unique<MenuStateDump>());
}

// Members are destroyed in reverse order of declaration, so the engine goes first, while the
// assets are still held.
GameHost::~GameHost() = default;

bool GameHost::LoadScene(std::string_view name) { return engine_->LoadScene(name); }

void GameHost::Quit() {
  if (!engine_->quitRequested()) engine_->Quit();
}

void GameHost::EnterBackground() {
  if (engine_->appPaused()) return;
  engine_->PauseApp(true);  // the saving first: the system may end the app any time after
  engine_->GetSystem<engine::PlatformServices>().ReportAppState(engine::AppState::Background);
}

void GameHost::EnterForeground() {
  if (!engine_->appPaused()) return;
  // The engine is resumed before the report, so whatever the report sets off, such as an app-open
  // advert, meets an app that is no longer paused.
  engine_->PauseApp(false);
  engine_->GetSystem<engine::PlatformServices>().ReportAppState(engine::AppState::Foreground);
}

void GameHost::LowMemory() {
  engine::Log::Warning("the system is short of memory: the park's state is flushed to the disk");
  // Writes the preferences as they stand; unlike EnterBackground, it does not pause the app, so
  // components get no call to save first.
  engine_->prefs().Flush();
}

}  // namespace fairground
