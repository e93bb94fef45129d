// The house-advert panel's open and close animations: the window grows in on open and shrinks
// away on close; a second after closing the next advert is prepared, and ten seconds after the
// panel is switched off.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/TweenHandle.h"

namespace fairground {

class ShowHouseAdAnimation : public engine::Component {
 public:
  static constexpr float kOpenSeconds = 0.3f;
  static constexpr float kCloseSeconds = 0.25f;

  engine::Ref<engine::GameObject> adPanel;

  void OnOpenBtnClick();
  void OnCloseBtnClick();
  void LoadNext();
  void DisableAd();

 private:
  engine::TweenHandle tween_;
};

}  // namespace fairground
