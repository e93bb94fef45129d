/*
 * Grows the panel when the component is enabled and shrinks it back when disabled, with the button
 * handlers running in between. Both ways of closing end in CloseAnimationAfterDelay, which hides
 * the panel: the video button calls it directly, the close button through a timer. The pop sets no
 * starting scale itself and relies on the one OnDisable left.
 */
#include "game/ui/AnimationTweener.h"

#include "engine/core/Engine.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/ads/QuillorAdManage.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/AnalyticsReporter.h"

namespace fairground {

void AnimationTweener::OnEnable() {
  if (outOfCash)
    pop_ = engine::Tween::Scale(*outOfCash, targetScale, kPopSeconds)
               .SetDelay(delayTime)
               .SetEase(leanType);
  if (rewardedVideoButton) {
    // Readiness is sampled once per enabling, and a missing ad manager counts as no video.
    QuillorAdManage* ads = QuillorAdManage::Instance();
    rewardedVideoButton->interactable = ads && ads->IsRewardedAdLoaded();
  }
}

void AnimationTweener::OnDisable() {
  // A pop cut short must not go on growing the hidden panel: the next one starts small.
  pop_.Cancel();
  if (outOfCash) outOfCash->transform().SetLocalScale({kStartScale, kStartScale, kStartScale});
}

void AnimationTweener::WatchRewardedVideo() {
  if (QuillorAdManage* ads = QuillorAdManage::Instance()) {
    // The reward type is stored before the ad is requested, so it is already in place whenever the
    // reward is handled.
    engine().prefs().SetInt(prefs::kRewardTypePref, 2);  // a money bag's reward
    ads->ShowRewardedAd();
  }
  // Reporting and closing do not depend on the ad manager: without one, the panel still closes.
  if (AnalyticsReporter* reporter = AnalyticsReporter::Instance())
    reporter->ReportEvent("RV_OutOfCash_Rewarded");
  CloseAnimationAfterDelay();
}

void AnimationTweener::CloseOutOFCashPanel() {
  Invoke(&AnimationTweener::CloseAnimationAfterDelay, kCloseDelay);
}

void AnimationTweener::CloseAnimationAfterDelay() {
  if (outOfCash) outOfCash->SetActive(false);
}

bool AnimationTweener::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<AnimationTweener> ops[] = {
      {"WatchRewardedVideo", &AnimationTweener::WatchRewardedVideo},
      {"CloseOutOFCashPanel", &AnimationTweener::CloseOutOFCashPanel},
      {"CloseAnimationAfterDelay", &AnimationTweener::CloseAnimationAfterDelay}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
