/*
 * Loads and shows the network's adverts in five formats and passes their callbacks on as the
 * manager's own events. Start initialises the network when online, or waits in a coroutine until
 * it is; once the network has answered, the first interstitial and rewarded adverts are requested.
 * Each format is requested first and shown later, from an advert object held in a member.
 * Callbacks that can arrive after this object has gone check alive_, and work from the network's
 * initialisation and app-state callbacks is posted to the main thread.
 */
#include "game/ads/QuillorAdManage.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Image.h"
#include "game/ads/KeptAcrossScenes.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"

namespace fairground {

using engine::AdFormat;
using engine::Log;

namespace {
void EnablePlayer() {
  if (GameManager* gm = GameManager::Instance()) gm->EnablePlayerAtPanelOpenOrClose();
}
void StopBlockingInput() {
  if (auto* ui = UIManager::Instance(); ui && ui->bg) ui->bg->raycastTarget = false;
}
}  // namespace

// Copies the settings only. Members left out of the list start from their defaults, so a copy
// shares neither advert objects, whose callbacks hold the original's this pointer, nor alive_,
// with which one object's destruction would silence the other.
QuillorAdManage::QuillorAdManage(const QuillorAdManage& o)
    : Singleton(o),
      androidInterstitialAdId(o.androidInterstitialAdId),
      iosInterstitialAdId(o.iosInterstitialAdId),
      androidRewardAdId(o.androidRewardAdId),
      iosRewardedAdId(o.iosRewardedAdId),
      isTesing(o.isTesing),
      targetingKeyword(o.targetingKeyword) {}

engine::PlatformServices& QuillorAdManage::Services() const {
  return engine().GetSystem<engine::PlatformServices>();
}

bool QuillorAdManage::Online() const { return Services().reachability().IsReachable(); }

engine::AdRequest QuillorAdManage::NewRequest() const { return {{targetingKeyword}}; }

void QuillorAdManage::Awake() {
  // One manager for the whole run: a second one (a scene loaded again) stands down.
  KeepFirstAcrossScenes(*this);
}

// The weak pointers expire only when the object itself is freed. The flag covers the time between
// OnDestroy and that moment.
void QuillorAdManage::OnDestroy() { *alive_ = false; }

void QuillorAdManage::Start() {
  // Awake only asks the engine to destroy a second manager, so its Start may still be reached.
  // Without this test it would initialise the network again and request adverts of its own.
  if (Instance() != this) return;
  if (Online()) {
    InitAdManager();
    return;
  }
  Log::Error("ads: no internet connection at start-up; waiting for one");
  isAdManagerInit = false;
  isInternetAvailable = false;
  StartCoroutine(WaitForInternetConnection());
}

void QuillorAdManage::InitAdManager() {
  auto& ads = Services().ads();
  // Both settings are made before Initialize, so they are in place when the first advert is
  // requested from its callback.
  ads.SetIosAppPauseOnBackground(true);
  ads.SetRequestConfiguration({"unspecified", {"SIMULATOR"}});
  std::weak_ptr<bool> alive = alive_;
  ads.Initialize([this, alive] {
    // The network may answer from anywhere; the work happens on the main thread next frame.
    if (alive.expired()) return;
    Services().mainThread().Post([this, alive] {
      // Checked a second time because the manager may have been destroyed between the post and its
      // turn on the main thread. expired() has to come first: lock() on an expired pointer gives
      // null, which must not be dereferenced.
      if (alive.expired() || !*alive.lock()) return;
      // Set only when the network has answered. WaitForInternetConnection reads it to choose
      // between starting the network and just loading adverts.
      isAdManagerInit = true;
      isInternetAvailable = true;
      RequestAndLoadInterstitialAd();
      RequestAndLoadRewardedAd();
    });
  });
  ads.SubscribeAppState([this, alive](engine::AppState state) {
    if (!alive.expired() && *alive.lock()) OnAppStateChanged(state);
  });
}

engine::Routine QuillorAdManage::WaitForInternetConnection() {
  // Each request made offline starts this coroutine, so several can be asked for in one outage.
  // The first one waits and the others end here, which keeps the reload below from running once
  // for each of them.
  if (isInternetCheckingStart) co_return;
  isInternetCheckingStart = true;
  co_await engine::Until([this] { return Online(); });
  // After a later outage the network is already up, and only adverts that are not loaded are
  // requested; one that is still good is not thrown away. If start-up was offline, InitAdManager
  // does the first requests itself.
  if (isAdManagerInit) {
    if (!interstitialAd || !interstitialAd->IsLoaded()) RequestAndLoadInterstitialAd();
    if (!rewardedAd || !rewardedAd->IsLoaded()) RequestAndLoadRewardedAd();
  } else {
    InitAdManager();
  }
  isInternetCheckingStart = false;
}

std::string QuillorAdManage::InterstitialUnitId() const {
  // The test setting wins over the platform. Otherwise iOS has its own id and every other
  // platform, desktop included, uses the Android one.
  if (isTesing) return Services().ads().TestUnitId(AdFormat::Interstitial);
  return Services().platform() == engine::PlatformKind::IOS ? iosInterstitialAdId
                                                            : androidInterstitialAdId;
}

std::string QuillorAdManage::RewardedUnitId() const {
  if (isTesing) return Services().ads().TestUnitId(AdFormat::Rewarded);
  return Services().platform() == engine::PlatformKind::IOS ? iosRewardedAdId : androidRewardAdId;
}

void QuillorAdManage::LogPaid(const char* leadIn, const std::string& currency, long long value) {
  Log::Info(std::string(leadIn) + " (currency: " + currency + ", value: " + std::to_string(value));
}

// ---------------------------------------------------------------- interstitial

void QuillorAdManage::RequestAndLoadInterstitialAd() {
  if (!Online()) {
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  // Counts requests, not successful loads; an offline call has already returned and is not
  // counted.
  ++loadCount;
  // The old advert is destroyed before its replacement is created, so from here until the new one
  // has loaded ShowInterstitialAd takes its fallback path.
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = Services().ads().Create(AdFormat::Interstitial, InterstitialUnitId());
  // The handlers are attached before Load, so an answer that comes at once still finds them.
  auto& ev = interstitialAd->events;
  // The rewarded video and the banner raise this same event, so a listener cannot tell from it
  // which format has loaded.
  ev.loaded = [this] { OnAdLoadedEvent.Invoke(); };
  ev.failedToLoad = [this](const std::string& m) {
    Log::Info("Interstitial ad failed to load: " + m);
    OnAdFailedToLoadEvent.Invoke();
  };
  ev.opening = [this] { OnAdOpeningEvent.Invoke(); };
  ev.closed = [this] { OnInterstitialClosed(); };
  ev.impression = [] { Log::Info("Interstitial ad recorded an impression."); };
  ev.failedToShow = [](const std::string& m) { Log::Info("Interstitial ad failed to show: " + m); };
  ev.paid = [](const std::string& c, long long v) {
    LogPaid("Interstitial ad received a paid event.", c, v);
  };
  interstitialAd->Load(NewRequest());
}

// Listeners run first and the time scale is set after them, so a value they set is replaced by 1
// and the game runs on after the advert.
void QuillorAdManage::OnInterstitialClosed() {
  OnInterstitialAdClose.Invoke();
  engine().clock().SetTimeScale(1);
  EnablePlayer();
  StopBlockingInput();
}

void QuillorAdManage::ShowInterstitialAd() {
  if (auto* refs = ReferenceManager::Instance(); refs && refs->JoyStick)
    if (engine::GameObject* stick = refs->JoyStick->child(0)) stick->SetActive(false);
  EnablePlayer();
  // With nothing to show no closed callback will come, so the game is released here in the way
  // OnInterstitialClosed does it. OnInterstitialAdClose is not raised on this path.
  if (!interstitialAd || !interstitialAd->IsLoaded()) {
    StopBlockingInput();
    EnablePlayer();
    engine().clock().SetTimeScale(1);
    return;
  }
  // Counted before Show, so an advert that then fails to show is included.
  ++showCount;
  Log::Info("Interstitial ad shown, count " + std::to_string(showCount));
  interstitialAd->Show();
}

// Can be called with no advert held, or twice in a row: the second call finds the pointer empty.
void QuillorAdManage::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd.reset();
}

// ---------------------------------------------------------------- rewarded video

void QuillorAdManage::RequestAndLoadRewardedAd() {
  if (!Online()) {
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = Services().ads().Create(AdFormat::Rewarded, RewardedUnitId());
  // Attached before Load, as for the interstitial. The handlers belong to this advert object, so
  // each new request has to set them again.
  auto& ev = rewardedAd->events;
  ev.loaded = [this] { OnAdLoadedEvent.Invoke(); };
  ev.failedToLoad = [this](const std::string& m) {
    Log::Info("Rewarded ad failed to load: " + m);
    OnAdFailedToLoadEvent.Invoke();
  };
  ev.opening = [this] { OnAdOpeningEvent.Invoke(); };
  // Passed on to listeners, whereas the interstitial's failure to show is only logged.
  ev.failedToShow = [this](const std::string&) { OnAdFailedToShowEvent.Invoke(); };
  ev.closed = [this] { OnAdClosedEvent.Invoke(); };
  // Reward and close are separate events. Code that grants something belongs on this one, since
  // the closed event does not say whether a reward was earned.
  ev.earnedReward = [this] { OnUserEarnedRewardEvent.Invoke(); };
  ev.impression = [] { Log::Info("Rewarded ad recorded an impression."); };
  ev.paid = [](const std::string& c, long long v) {
    LogPaid("Rewarded ad received a paid event.", c, v);
  };
  rewardedAd->Load(NewRequest());
}

bool QuillorAdManage::IsRewardedAdLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void QuillorAdManage::ShowRewardedAd() {
  if (rewardedAd) rewardedAd->Show();
}

// ---------------------------------------------------------------- banner

void QuillorAdManage::RequestBannerAd() {
  // Unlike the interstitial and rewarded requests, this one neither tests the connection nor
  // starts the waiting coroutine.
  if (bannerView) bannerView->Destroy();
  bannerView =
      Services().ads().Create(AdFormat::Banner, Services().ads().TestUnitId(AdFormat::Banner));
  auto& ev = bannerView->events;
  ev.loaded = [this] {
    Log::Info("Banner view loaded an ad.");
    OnAdLoadedEvent.Invoke();
  };
  ev.failedToLoad = [this](const std::string& m) {
    Log::Info("Banner view failed to load an ad: " + m);
    OnAdFailedToLoadEvent.Invoke();
  };
  ev.opening = [this] {
    Log::Info("Banner view is opening.");
    OnAdOpeningEvent.Invoke();
  };
  ev.closed = [this] {
    Log::Info("Banner view closed.");
    OnAdClosedEvent.Invoke();
  };
  ev.paid = [](const std::string& c, long long v) {
    LogPaid("Banner ad received a paid event.", c, v);
  };
  bannerView->Load(NewRequest());
}

void QuillorAdManage::DestroyBannerAd() {
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
}

// ---------------------------------------------------------------- rewarded interstitial

void QuillorAdManage::RequestAndLoadRewardedInterstitialAd() {
  if (!Online()) {
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  auto& network = Services().ads();
  // Held only once it has loaded; a failed load leaves nothing behind.
  pendingRewardedInterstitial_ = network.Create(AdFormat::RewardedInterstitial,
                                                network.TestUnitId(AdFormat::RewardedInterstitial));
  engine::Advert& ad = *pendingRewardedInterstitial_;
  // Until this runs the new advert sits in the pending member, and one loaded earlier can still be
  // shown. The move empties the pending member and keeps the advert's handlers, to which those for
  // showing are added here.
  ad.events.loaded = [this] {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd = std::move(pendingRewardedInterstitial_);
    auto& ev = rewardedInterstitialAd->events;
    ev.closed = [this] { rewardedInterstitialAd.reset(); };
    ev.failedToShow = [this](const std::string&) { rewardedInterstitialAd.reset(); };
    ev.paid = [](const std::string& c, long long v) {
      LogPaid("Rewarded Interstitial ad received a paid event.", c, v);
    };
    ev.impression = [] { Log::Info("Rewarded interstitial ad recorded an impression."); };
  };
  ad.events.failedToLoad = [this](const std::string& m) {
    Log::Info("Rewarded interstitial ad failed to load: " + m);
    pendingRewardedInterstitial_.reset();
  };
  ad.Load(NewRequest());
}

void QuillorAdManage::ShowRewardedInterstitialAd() {
  if (rewardedInterstitialAd) rewardedInterstitialAd->Show();
}

// ---------------------------------------------------------------- app-open

void QuillorAdManage::RequestAndLoadAppOpenAd() {
  // Uses the same pending and held pair as the rewarded interstitial: a failed load drops the
  // pending advert and leaves a held one alone.
  auto& network = Services().ads();
  pendingAppOpen_ = network.Create(AdFormat::AppOpen, network.TestUnitId(AdFormat::AppOpen));
  engine::Advert& ad = *pendingAppOpen_;
  ad.events.loaded = [this] {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd = std::move(pendingAppOpen_);
    // The lifetime counts from the moment of loading, not from the request. It is measured on the
    // wall clock and not on clock(), whose time scale this class sets.
    appOpenExpireTime = engine().wallClock().Now() + APPOPEN_TIMEOUT;
  };
  ad.events.failedToLoad = [this](const std::string& m) {
    Log::Info("App open ad failed to load: " + m);
    pendingAppOpen_.reset();
  };
  ad.Load(NewRequest());
}

// An advert can be shown while its expiry time is still ahead; at that exact moment it no longer
// can. An expired one is not dropped here but stays held until a new load replaces it.
bool QuillorAdManage::IsAppOpenAdAvailable() const {
  return !isShowingAppOpenAd && appOpenAd && engine().wallClock().Now() < appOpenExpireTime;
}

void QuillorAdManage::ShowAppOpenAd() {
  if (!IsAppOpenAdAvailable()) return;
  auto& ev = appOpenAd->events;
  // Shared by a normal close and a failed show, so both clear the flag and drop the advert. No new
  // one is requested here; RequestAndLoadAppOpenAd has to be called again before the next show.
  auto forget = [this] {
    Log::Info("App open ad closed.");
    isShowingAppOpenAd = false;
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
  };
  ev.closed = forget;
  ev.failedToShow = [forget](const std::string&) { forget(); };
  ev.opening = [] { Log::Info("App open ad presented."); };
  ev.impression = [] { Log::Info("App open ad recorded an impression."); };
  ev.paid = [](const std::string& c, long long v) {
    LogPaid("App Open ad received a paid event.", c, v);
  };
  // Set before Show, so that a failure reported during that call can clear it; set afterwards, it
  // would stay on and block later shows. While it is on, a foreground change finds no advert
  // available and does not show this one twice.
  isShowingAppOpenAd = true;
  appOpenAd->Show();
}

void QuillorAdManage::OnAppStateChanged(engine::AppState state) {
  Log::Info(state == engine::AppState::Foreground ? "App state is foreground"
                                                  : "App state is background");
  std::weak_ptr<bool> alive = alive_;
  // The state is copied into the posted work, which therefore acts on the change that was reported
  // even if another one follows before it runs. A change to the background is logged and nothing
  // more.
  Services().mainThread().Post([this, alive, state] {
    if (alive.expired() || !*alive.lock()) return;
    if (state == engine::AppState::Foreground) ShowAppOpenAd();
  });
}

void QuillorAdManage::OpenAdInspector() {
  // The callback captures nothing, so it may arrive after this manager has gone and needs no
  // alive_ check.
  Services().ads().OpenAdInspector([](std::optional<std::string> error) {
    Log::Info(error ? "Ad inspector closed with an error: " + *error
                    : "Ad inspector opened successfully.");
  });
}

bool QuillorAdManage::CallOperation(std::string_view name, bool probeOnly) {
  // Only operations listed here can be reached by name, so a new one needs its own row. The table
  // is built once and holds member pointers, not an object, so all instances can share it; the
  // object comes in with the call below.
  static const engine::NamedOperation<QuillorAdManage> ops[] = {
      {"ShowInterstitialAd", &QuillorAdManage::ShowInterstitialAd},
      {"ShowRewardedAd", &QuillorAdManage::ShowRewardedAd},
      {"RequestBannerAd", &QuillorAdManage::RequestBannerAd},
      {"DestroyBannerAd", &QuillorAdManage::DestroyBannerAd},
      {"DestroyInterstitialAd", &QuillorAdManage::DestroyInterstitialAd},
      {"RequestAndLoadRewardedInterstitialAd",
       &QuillorAdManage::RequestAndLoadRewardedInterstitialAd},
      {"ShowRewardedInterstitialAd", &QuillorAdManage::ShowRewardedInterstitialAd},
      {"RequestAndLoadAppOpenAd", &QuillorAdManage::RequestAndLoadAppOpenAd},
      {"ShowAppOpenAd", &QuillorAdManage::ShowAppOpenAd},
      {"OpenAdInspector", &QuillorAdManage::OpenAdInspector},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
