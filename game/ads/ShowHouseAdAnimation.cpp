#include "game/ads/ShowHouseAdAnimation.h"

#include "engine/tween/Tween.h"
#include "game/ads/HouseAdServerData.h"

namespace fairground {

void ShowHouseAdAnimation::OnOpenBtnClick() {
  if (!adPanel) return;
  // A close of an earlier showing must not switch this one off in the middle.
  CancelInvoke();
  adPanel->SetActive(true);
  // "ShowPanel": the window grows in from a small size.
  tween_.Cancel();
  adPanel->transform().SetLocalScale({0.2f, 0.2f, 1});
  tween_ = engine::Tween::Scale(*adPanel, {1, 1, 1}, kOpenSeconds).SetEase(engine::Ease::OutBack);
}

void ShowHouseAdAnimation::OnCloseBtnClick() {
  // "HidePanel": the window shrinks away; the panel goes off later, in DisableAd.
  if (adPanel) {
    tween_.Cancel();
    tween_ = engine::Tween::Scale(*adPanel, {0, 0, 1}, kCloseSeconds).SetEase(engine::Ease::InBack);
  }
  Invoke(&ShowHouseAdAnimation::LoadNext, 1);
  Invoke(&ShowHouseAdAnimation::DisableAd, 10);
}

void ShowHouseAdAnimation::LoadNext() {
  auto* ads = gameObject().GetComponent<HouseAdServerData>();
  if (!ads) return;
  ads->currentAd += 1;  // no wrap: LoadHouseAd brings an index past the end back
  ads->LoadHouseAd();
}

void ShowHouseAdAnimation::DisableAd() {
  if (!adPanel) return;
  adPanel->SetActive(false);
  if (engine::GameObject* parent = adPanel->parent()) parent->SetActive(false);
}

}  // namespace fairground
