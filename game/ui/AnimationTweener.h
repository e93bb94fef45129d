// The out-of-cash panel's pop and its buttons: each time the panel comes on it grows from its
// small starting size to full size, with the rewarded-video button usable exactly when a video
// is ready; the video button asks for a money bag's reward and closes the panel at once; each
// time it goes off it is put back to the starting size, so every pop starts from there.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
}

namespace fairground {

class AnimationTweener : public engine::Component {
 public:
  static constexpr float kStartScale = 0.06f;
  static constexpr float kPopSeconds = 1;
  static constexpr float kCloseDelay = 3;

  engine::Ref<engine::GameObject> outOfCash;
  engine::Ref<engine::Button> rewardedVideoButton;
  std::string leanType = "easeOutBack";
  engine::Vec3 targetScale{1, 1, 1};
  float delayTime = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Buttons.
  void WatchRewardedVideo();
  void CloseOutOFCashPanel();
  void CloseAnimationAfterDelay();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  engine::TweenHandle pop_;
};

}  // namespace fairground
