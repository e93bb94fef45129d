// The platform services the game calls on, reachable through the engine: ad network,
// analytics, social start-up, notifications, review, haptics, reachability, URL opening and the
// installed-app query. Local implementations are made at first use; the front end may replace
// any of them before the game scene loads. Once a frame it runs work posted for the main thread
// and advances the simulated ad network.
#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/net/WebRequests.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Notifications.h"
#include "engine/services/Platform.h"
#include "engine/services/UrlOpener.h"

namespace engine {

class SimulatedAdNetwork;
class LocalSocial;

class PlatformServices final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Tweens;

  explicit PlatformServices(Engine& engine);
  ~PlatformServices() override;

  void Step(float dt) override;

  PlatformKind platform() const { return platform_; }
  void SetPlatform(PlatformKind p) { platform_ = p; }
  MainThreadQueue& mainThread() { return queue_; }

  AdNetwork& ads() { return *ads_; }
  // The simulated network when that is the one in use, else null.
  SimulatedAdNetwork* simulatedAds() const { return simulatedAds_; }
  AnalyticsService& analytics() { return *analytics_; }
  LocalAnalytics* localAnalytics() const { return localAnalytics_; }
  SocialService& social() { return *social_; }
  NotificationService& notifications() { return *notifications_; }
  ReviewService& review() { return *review_; }
  HapticsService& haptics() { return *haptics_; }
  NetworkReachability& reachability() { return *reachability_; }
  // The switchable reachability when that is the one in use, else null.
  SwitchableReachability* switchableReachability() const { return switchable_; }
  UrlOpener& urls() { return *urls_; }
  InstalledApps& installedApps() { return *installedApps_; }
  // Web GETs on a worker thread, answered on the main thread in a later frame.
  WebRequests& web() { return *web_; }

  void SetAds(std::unique_ptr<AdNetwork> ads);
  // The app went to the background (window minimised or out of focus) or came back: the ad
  // network's app-state listeners hear of it (the ad manager shows an app-open advert on return).
  void ReportAppState(AppState state);
  void SetHaptics(std::unique_ptr<HapticsService> haptics) { haptics_ = std::move(haptics); }
  void SetUrlOpener(std::unique_ptr<UrlOpener> urls) { urls_ = std::move(urls); }
  void SetReachability(std::unique_ptr<NetworkReachability> r);
  // An Android build answers from its package manager; tests list the apps they need.
  void SetInstalledApps(std::unique_ptr<InstalledApps> apps) { installedApps_ = std::move(apps); }

 private:
  Engine& engine_;
  PlatformKind platform_ = PlatformKind::Desktop;
  MainThreadQueue queue_;
  std::unique_ptr<AdNetwork> ads_;
  SimulatedAdNetwork* simulatedAds_ = nullptr;
  std::unique_ptr<AnalyticsService> analytics_;
  LocalAnalytics* localAnalytics_ = nullptr;
  std::unique_ptr<SocialService> social_;
  std::unique_ptr<NotificationService> notifications_;
  std::unique_ptr<ReviewService> review_;
  std::unique_ptr<HapticsService> haptics_;
  std::unique_ptr<NetworkReachability> reachability_;
  SwitchableReachability* switchable_ = nullptr;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<InstalledApps> installedApps_;
  std::unique_ptr<WebRequests> web_;  // last: its worker may still post to the queue above
};

}  // namespace engine
