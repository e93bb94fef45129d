/*
 * Turns the ad manager's notifications into flags and follow-up requests. Earning and closing a
 * rewarded video each raise their own flag, and Update pays out once it finds both up, whichever
 * came first. Paying lowers both flags and requests the next video; a close whose reward does not
 * follow is settled by a delayed check. Listening begins in Awake, for the instance kept across
 * scenes, and ends in OnDestroy. A separate coroutine can show interstitials on a timer.
 */
#include "game/ads/AdsRespnseHandle.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ads/KeptAcrossScenes.h"
#include "game/ads/QuillorAdManage.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/BasicBehaviour.h"

namespace fairground {

void AdsRespnseHandle::Awake() {
  // One handler for the whole run, beside the one ad manager.
  if (KeepFirstAcrossScenes(*this)) Listen();
}

void AdsRespnseHandle::OnDestroy() { StopListening(); }

void AdsRespnseHandle::Listen() {
  QuillorAdManage* ads = QuillorAdManage::Instance();
  // The flag keeps a second call from registering every callback twice and overwriting the ids
  // needed to remove the first set.
  if (!ads || listening_) return;
  listening_ = true;
  // Owned by this component: the manager drops them once the handler is gone.
  ids_[0] = ads->OnUserEarnedRewardEvent.Add([this] { RewardedAdEarnRewardEvent(); }, this);
  ids_[1] = ads->OnAdClosedEvent.Add([this] { RewardedAdCloseEvent(); }, this);
  ids_[2] = ads->OnInterstitialAdClose.Add([this] { IntersititialAdClose(); }, this);
  ids_[3] = ads->OnAdLoadedEvent.Add([this] { InterstitialLoadAdEvent(); }, this);
  ids_[4] = ads->OnAdFailedToLoadEvent.Add([this] { InterstitialFailToLoadEvent(); }, this);
  ids_[5] = ads->OnAdFailedToShowEvent.Add([this] { RewardedAdFailToShowEvent(); }, this);
}

void AdsRespnseHandle::StopListening() {
  QuillorAdManage* ads = QuillorAdManage::Instance();
  if (!ads || !listening_) return;
  listening_ = false;
  ads->OnUserEarnedRewardEvent.Remove(ids_[0]);
  ads->OnAdClosedEvent.Remove(ids_[1]);
  ads->OnInterstitialAdClose.Remove(ids_[2]);
  ads->OnAdLoadedEvent.Remove(ids_[3]);
  ads->OnAdFailedToLoadEvent.Remove(ids_[4]);
  ads->OnAdFailedToShowEvent.Remove(ids_[5]);
}

void AdsRespnseHandle::Start() {
  // An instance that is not the kept one starts no timer, so two loops do not both show
  // interstitials.
  if (Instance() != this) return;
  StartCoroutine(AdTimer());
}

void AdsRespnseHandle::Update() {
  if (isAdClose && isRewardAdCompleted) GiveRewardToUser();
}

void AdsRespnseHandle::RewardedAdCloseEvent() {
  isAdClose = true;
  engine().clock().SetTimeScale(1);
  if (!isRewardAdCompleted) StartCoroutine(SkippedVideoCheck());
}

// If the reward arrives 0.4 s after the close, Update pays it and lowers isAdClose, so the check
// at 1 s finds nothing to do.
engine::Routine AdsRespnseHandle::SkippedVideoCheck() {
  co_await engine::Wait(kLateRewardSeconds);
  // A skipped video pays nothing; without a new one every watch button would stay dead, and the
  // stale close would hand the next video's reward over while it is still on screen.
  if (isAdClose && !isRewardAdCompleted) {
    isAdClose = false;
    LoadReward();
  }
}

void AdsRespnseHandle::LoadAd() {
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->RequestAndLoadInterstitialAd();
}

void AdsRespnseHandle::LoadReward() {
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->RequestAndLoadRewardedAd();
  isRewardAdCompleted = false;
}

void AdsRespnseHandle::ShowAd() {
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->ShowInterstitialAd();
}

void AdsRespnseHandle::ShowRewardedAd() {
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) ads->ShowRewardedAd();
}

void AdsRespnseHandle::GiveRewardToUser() {
  engine().clock().SetTimeScale(1);
  // The handler outlives scenes, so any of these park objects may be absent; each is skipped on
  // its own, and the flags below are still reset.
  if (auto* refs = ReferenceManager::Instance()) {
    if (refs->JoyStick && !refs->JoyStick->children().empty())
      refs->JoyStick->children().front()->SetActive(false);
    if (refs->player)
      if (auto* basic = refs->player->GetComponent<BasicBehaviour>()) basic->stopPlayer = false;
  }
  if (auto* ui = UIManager::Instance(); ui && ui->bg) ui->bg->raycastTarget = false;
  if (GameManager* gm = GameManager::Instance()) gm->ShowReward();
  // Both flags have to be down before the next Update, or the same reward would be given again
  // every frame; LoadReward lowers the other one.
  isAdClose = false;
  LoadReward();
}

engine::Routine AdsRespnseHandle::AdTimer() {
  if (!isTimeBaseAd) co_return;
  for (;;) {
    // Counted from the start of a cycle: with 60 and 10, the load is requested at 10 s, then 50 s
    // pass and the advert is shown at 60 s.
    co_await engine::Wait(durrantionOfLoadAd);
    if (!isInsterstitialAdLoaded) LoadAd();
    co_await engine::Wait(timeForAd - durrantionOfLoadAd);
    ShowAd();
    // Switching isTimeBaseAd off takes effect here, after the current cycle's show; switching it
    // on later does not restart the ended loop.
    if (!isTimeBaseAd) co_return;
  }
}

bool AdsRespnseHandle::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<AdsRespnseHandle> ops[] = {
      {"LoadAd", &AdsRespnseHandle::LoadAd},
      {"LoadReward", &AdsRespnseHandle::LoadReward},
      {"ShowAd", &AdsRespnseHandle::ShowAd},
      {"ShowRewardedAd", &AdsRespnseHandle::ShowRewardedAd},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
