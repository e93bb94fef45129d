// A notification banner that fades in, grows and slides into place whenever it comes on, and
// fades and shrinks away when closed (the banner itself goes at once, its text cleared).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace fairground {

class NotificationsAnimation : public engine::Component {
 public:
  static constexpr float kSeconds = 1;

  engine::Ref<engine::GameObject> notification;  // the banner, with an image
  engine::Ref<engine::Text> notificationText;
  std::string leanType = "linear";
  engine::Vec3 targetScale{1, 1, 1};
  engine::Vec3 toPosition{};
  engine::Vec3 fromPosition{};
  engine::Vec2 startPosition{};  // not read
  float delayTime = 0;
  float disppearingDelay = 0;  // not read

  void OnEnable() override;
  void Start() override;

  void CloseAnimationAfterDelay();
  void Off();
  void CloseOutOFCashPanel() {}  // bound in the scene; does nothing

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void Appear();
};

}  // namespace fairground
