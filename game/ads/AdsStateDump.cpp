/*
 * Copies the advert state into the dump's "ads" object by reading the two singletons, and changes
 * nothing in them. Without an ad manager the dump gets no "ads" from here.
 */
#include "game/ads/AdsStateDump.h"

#include "game/ads/AdsRespnseHandle.h"
#include "game/ads/QuillorAdManage.h"

namespace fairground {

namespace {

// A format with no advert object and one whose advert has not finished loading both read as false.
bool Loaded(const std::unique_ptr<engine::Advert>& ad) { return ad && ad->IsLoaded(); }

}  // namespace

void AdsStateDump::WriteState(engine::Engine&, nlohmann::json& dump) const {
  QuillorAdManage* ads = QuillorAdManage::Instance();
  if (!ads) return;
  nlohmann::json out = {{"initialised", ads->isAdManagerInit},
                        {"banner", Loaded(ads->bannerView)},
                        {"interstitial", Loaded(ads->interstitialAd)},
                        {"rewarded", Loaded(ads->rewardedAd)},
                        {"rewardedInterstitial", Loaded(ads->rewardedInterstitialAd)},
                        {"appOpen", Loaded(ads->appOpenAd)},
                        {"interstitialsShown", ads->showCount}};
  // Without a handler "rewardFlags" is left out, which differs from both flags being false.
  if (AdsRespnseHandle* handler = AdsRespnseHandle::Instance())
    out["rewardFlags"] = {{"isRewardAdCompleted", handler->isRewardAdCompleted},
                          {"isAdClose", handler->isAdClose}};
  dump["ads"] = std::move(out);
}

}  // namespace fairground
