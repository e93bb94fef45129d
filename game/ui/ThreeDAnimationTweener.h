// A one-second "ScaleUp" pulse for a 3D panel: each time the panel comes on its animation
// controller's "ScaleUp" is set, and a second later cleared again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

namespace fairground {

class ThreeDAnimationTweener : public engine::Component {
 public:
  static constexpr float kPulseSeconds = 1;

  engine::Ref<engine::Animator> animatePannel;

  void OnEnable() override;
  void OffTheAnimation();
  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
