// The game's single gateway to the ad network: initialises it once the device is online, keeps
// at most one advert per format (banner, interstitial, rewarded video, rewarded interstitial,
// app-open), loads and shows them, and turns the network's callbacks into the game's
// notifications. It lives across scene loads.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Singleton.h"
#include "engine/core/WallClock.h"
#include "engine/services/AdNetwork.h"
#include "game/core/ContentFields.h"

namespace engine {
class PlatformServices;
}

namespace fairground {

class QuillorAdManage : public engine::Singleton<QuillorAdManage> {
 public:
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
  engine::WallTime appOpenExpireTime{};
  std::unique_ptr<engine::Advert> appOpenAd, bannerView, interstitialAd, rewardedAd,
      rewardedInterstitialAd;
  bool isShowingAppOpenAd = false;
  engine::Signal OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
      OnUserEarnedRewardEvent, OnAdClosedEvent, OnInterstitialAdClose;
  bool isAdManagerInit = false;
  bool isInternetAvailable = false;
  std::string androidInterstitialAdId, iosInterstitialAdId, androidRewardAdId, iosRewardedAdId;
  bool isTesing = false;
  bool isInternetCheckingStart = false;
  // What content sets from game.json "ads".
  static ContentFieldList<QuillorAdManage> ContentFields() {
    static constexpr ContentField<QuillorAdManage> kFields[] = {
        {"isTesing", &QuillorAdManage::isTesing},
        {"androidInterstitialAdId", &QuillorAdManage::androidInterstitialAdId},
        {"iosInterstitialAdId", &QuillorAdManage::iosInterstitialAdId},
        {"androidRewardAdId", &QuillorAdManage::androidRewardAdId},
        {"iosRewardedAdId", &QuillorAdManage::iosRewardedAdId}};
    return kFields;
  }
  int loadCount = 0, showCount = 0;
  // The request's fixed targeting keyword.
  std::string targetingKeyword = "amusement-park-game";

  QuillorAdManage() = default;
  // Adverts are live network objects: a copy starts without any.
  QuillorAdManage(const QuillorAdManage& o);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitAdManager();
  engine::Routine WaitForInternetConnection();

  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  bool IsRewardedAdLoaded() const;
  void ShowRewardedAd();
  void RequestBannerAd();
  void DestroyBannerAd();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void RequestAndLoadAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void ShowAppOpenAd();
  void OnAppStateChanged(engine::AppState state);
  void OpenAdInspector();

  // The ad-unit id each format uses.
  std::string InterstitialUnitId() const;
  std::string RewardedUnitId() const;

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  engine::PlatformServices& Services() const;
  bool Online() const;
  engine::AdRequest NewRequest() const;
  void OnInterstitialClosed();
  static void LogPaid(const char* leadIn, const std::string& currency, long long value);

  // Rewarded interstitial and app-open adverts wait here until they have loaded.
  std::unique_ptr<engine::Advert> pendingRewardedInterstitial_, pendingAppOpen_;
  // Network callbacks hold this; they go quiet once the manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace fairground
