// The level-up panel: shows the park's new level (as the player counts, from 1) when the
// level-up switches it on, and hides itself 3 s later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace fairground {

class LevelUpPanelHandler : public engine::Component {
 public:
  static constexpr float kShowSeconds = 3;

  engine::Ref<engine::Text> levelUpText;

  void OnEnable() override;
  void DisableNow();
  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
