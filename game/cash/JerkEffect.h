// The HUD cash box's shake while cash moves: enabled, it moves the box back and forth; the
// interaction detector enables it at a collection and disables it when the cash sound ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace fairground {

class JerkEffect : public engine::Component {
 public:
  static constexpr engine::Vec2 kJerkPosition{-85, -53};
  static constexpr float kLegSeconds = 0.07f;

  int id = 0;  // not used

  void OnEnable() override;
  // Stops the shake and puts the box back where it rests, so it is not left off-centre.
  void OnDisable() override;

 private:
  engine::TweenHandle tween_;
  engine::Vec2 restPosition_{};
};

}  // namespace fairground
