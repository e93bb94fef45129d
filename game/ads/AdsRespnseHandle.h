// Sits between the ad manager and the park: listens to the manager's notifications, hands a
// watched rewarded video over to the reward flow in the frame after it has both paid out and
// closed, asks for a fresh interstitial after every one that closed and a fresh rewarded video
// after every reward, and can show interstitials on a fixed interval of its own. It lives across
// scene loads, as the ad manager does.
#pragma once

#include "engine/core/Singleton.h"
#include "game/core/ContentFields.h"

namespace fairground {

class AdsRespnseHandle : public engine::Singleton<AdsRespnseHandle> {
 public:
  // How long after a close without a reward its reward may still arrive (networks send the two
  // in either order); after that the video counts as skipped.
  static constexpr float kLateRewardSeconds = 1;

  bool isTimeBaseAd = false;
  int timeForAd = 60;
  int durrantionOfLoadAd = 10;
  // What content sets from game.json "adsResponse".
  static ContentFieldList<AdsRespnseHandle> ContentFields() {
    static constexpr ContentField<AdsRespnseHandle> kFields[] = {
        {"isTimeBaseAd", &AdsRespnseHandle::isTimeBaseAd},
        {"timeForAd", &AdsRespnseHandle::timeForAd},
        {"durrantionOfLoadAd", &AdsRespnseHandle::durrantionOfLoadAd}};
    return kFields;
  }
  bool isInsterstitialAdLoaded = false;
  bool isRewardAdCompleted = false;
  bool isAdClose = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void InterstitialLoadAdEvent() { isInsterstitialAdLoaded = true; }
  void InterstitialFailToLoadEvent() { isInsterstitialAdLoaded = false; }
  void InterstitialAdOpenEvent() {}
  void IntersititialAdClose() { LoadAd(); }
  void RewardedAdEarnRewardEvent() { isRewardAdCompleted = true; }
  void RewardedAdCloseEvent();
  void RewardedAdFailToShowEvent() {}
  void LoadAd();
  void LoadReward();
  void ShowAd();
  void ShowRewardedAd();
  void GiveRewardToUser();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  engine::Routine AdTimer();
  void Listen();
  void StopListening();

  // A video closed without its reward: when none follows soon, it was skipped.
  engine::Routine SkippedVideoCheck();

  // Listener ids on the ad manager's notifications.
  int ids_[6] = {};
  bool listening_ = false;
};

}  // namespace fairground
