/*
 * Builds a local implementation of each service at construction and, once a frame in Step,
 * delivers web answers, runs queued work and advances the simulated ads. Raw pointers to some
 * concrete types sit beside the owning ones, so SetAds and SetReachability replace both together.
 * Work posted to the shared queue waits until Step pumps it, which is how social start-up
 * completes.
 */
#include "engine/services/PlatformServices.h"

#include "engine/core/Engine.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace engine {

// Social start-up off a phone: initialises on the next frame and remembers what it was told.
class LocalSocial final : public SocialService {
 public:
  explicit LocalSocial(MainThreadQueue& q) : queue_(q) {}
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onInitComplete, std::function<void(bool)>) override {
    queue_.Post([this, done = std::move(onInitComplete)] {
      // Set before the callback runs, so IsInitialized() already answers true inside it.
      initialized_ = true;
      if (done) done();
    });
  }
  void ActivateApp() override { ++activations_; }
  void SetAdvertiserTrackingEnabled(bool enabled) override { tracking_ = enabled; }

 private:
  MainThreadQueue& queue_;
  bool initialized_ = false;
  bool tracking_ = false;
  int activations_ = 0;
};

PlatformServices::PlatformServices(Engine& engine) : engine_(engine) {
  const auto& folder = engine.dataFolder();
  auto sim = std::make_unique<SimulatedAdNetwork>();
  simulatedAds_ = sim.get();
  ads_ = std::move(sim);
  // An empty data folder is passed on as an empty path; joining the name to it would give the
  // relative path analytics.jsonl, in the working directory.
  auto analytics = std::make_unique<LocalAnalytics>(
      queue_, folder.empty() ? folder : folder / "analytics.jsonl");
  localAnalytics_ = analytics.get();
  analytics_ = std::move(analytics);
  social_ = std::make_unique<LocalSocial>(queue_);
  notifications_ =
      std::make_unique<LocalNotifications>(folder.empty() ? folder : folder / "notifications.json");
  review_ = std::make_unique<LocalReview>();
  haptics_ = std::make_unique<RecordingHaptics>();
  auto reach = std::make_unique<SwitchableReachability>();
  switchable_ = reach.get();
  reachability_ = std::move(reach);
  urls_ = std::make_unique<RecordingUrlOpener>();
  installedApps_ = std::make_unique<NoInstalledApps>();
  web_ = std::make_unique<WebRequests>(queue_);
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::SetAds(std::unique_ptr<AdNetwork> ads) {
  // The cast has to come before the move, which leaves `ads` null. Any other network gives null
  // here, and Step and ReportAppState then leave it alone.
  simulatedAds_ = dynamic_cast<SimulatedAdNetwork*>(ads.get());
  ads_ = std::move(ads);
}

void PlatformServices::SetReachability(std::unique_ptr<NetworkReachability> r) {
  switchable_ = dynamic_cast<SwitchableReachability*>(r.get());
  reachability_ = std::move(r);
}

void PlatformServices::ReportAppState(AppState state) {
  // A phone's ad SDK hears of this from the OS itself; the simulated network is told here.
  if (simulatedAds_) simulatedAds_->SetAppState(state);
}

void PlatformServices::Step(float) {
  web_->DeliverFinished();
  queue_.Pump();
  if (simulatedAds_) simulatedAds_->Tick(engine_.clock().unscaledDeltaTime());
}

}  // namespace engine
