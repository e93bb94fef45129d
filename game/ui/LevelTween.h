// A level-complete screen: a colour wheel turning behind a "level success" title that bounces
// in and rises, then the back panel slides in with the home and replay buttons, the score
// lines fade in and three stars pop one after another.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace fairground {

class LevelTween : public engine::Component {
 public:
  using Obj = engine::Ref<engine::GameObject>;
  static constexpr engine::Vec2 kTitlePosition{-30, 747};
  static constexpr engine::Vec2 kPanelPosition{0, -267};

  Obj backPanel, homeButton, replayButton, star1, star2, star3, score, coins, gems, colorWheel,
      levelSucess;

  void Start() override;
  // Completion steps.
  void LevelComplete();
  void StarsAnim();

  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
