// A HUD element that flies from a start point to an end point and vanishes there: the notes of
// the reward cash burst. Positions are the elements' centres on their canvas.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace fairground {

class MoveSimpleUIElement : public engine::Component {
 public:
  // Closer than this (canvas units) counts as arrived.
  static constexpr float kArriveDistance = 5;

  engine::Ref<engine::GameObject> startPos, endPos;
  float delay = 0;
  float speed = 40;  // moves speed × speed canvas units a second
  bool ignoreStartPos = false;
  bool dontDestroy = false;
  bool dontHide = false;
  bool disableParentAnimator = false;
  bool start = false;  // moving

  void StartMovement();
  void FixedUpdate() override;

 private:
  engine::Routine StartAfterDelay();
  // This element's centre and another's, in this element's canvas units.
  engine::Vec2 Centre() const;
  engine::Vec2 CentreOf(const engine::GameObject& other) const;
  // Moves this element's centre to `point`.
  void MoveCentreTo(engine::Vec2 point);
};

}  // namespace fairground
