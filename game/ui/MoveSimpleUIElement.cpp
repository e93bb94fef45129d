/*
 * Flies a UI element in a straight line towards a target's centre. StartMovement places it at the
 * start point and begins the delay, the coroutine then sets `start`, and FixedUpdate moves it
 * until it arrives and is destroyed or hidden. Both ends are measured again on each step, so a
 * target that moves is followed. Elements are compared by their centres because their anchors and
 * pivots may differ.
 */
#include "game/ui/MoveSimpleUIElement.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace fairground {

namespace {

// An element without a canvas is measured as if on a 1080 × 1920 one.
engine::Vec2 CanvasSizeOf(const engine::RectTransform& rect) {
  const engine::Canvas* canvas = rect.canvas();
  return canvas ? canvas->referenceResolution : engine::Vec2{1080, 1920};
}

engine::Vec2 CentreOfRect(const engine::RectTransform& rect, engine::Vec2 canvasSize) {
  const engine::Rect r = rect.ScreenRect(canvasSize);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

engine::Vec2 MoveSimpleUIElement::Centre() const {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  return rect ? CentreOfRect(*rect, CanvasSizeOf(*rect)) : engine::Vec2{};
}

// The other element is measured with this one's canvas size so that the two centres can be
// subtracted. If either has no RectTransform the result is this element's own centre, which makes
// the distance 0 and counts as arrived.
engine::Vec2 MoveSimpleUIElement::CentreOf(const engine::GameObject& other) const {
  auto* own = gameObject().GetComponent<engine::RectTransform>();
  auto* rect = other.GetComponent<engine::RectTransform>();
  if (!own || !rect) return Centre();
  return CentreOfRect(*rect, CanvasSizeOf(*own));
}

// Shifts the anchored position by the difference between the centres, so neither anchors nor pivot
// need to be known.
void MoveSimpleUIElement::MoveCentreTo(engine::Vec2 point) {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Vec2 now = Centre();
  rect->anchoredPosition.x += point.x - now.x;
  rect->anchoredPosition.y += point.y - now.y;
}

void MoveSimpleUIElement::StartMovement() {
  start = false;
  // Placed before the wait, so the element sits at the start point during the delay.
  if (!ignoreStartPos && startPos) MoveCentreTo(CentreOf(*startPos));
  StartCoroutine(StartAfterDelay());
}

engine::Routine MoveSimpleUIElement::StartAfterDelay() {
  co_await engine::Wait(delay);
  // The animator is left running until the delay is over, then stopped before the first step so
  // that it cannot move the element during the flight.
  if (disableParentAnimator)
    if (auto* animator = gameObject().GetComponentInParent<engine::Animator>())
      animator->SetEnabled(false);
  start = true;
}

void MoveSimpleUIElement::FixedUpdate() {
  if (!start || !endPos) return;
  const engine::Vec2 here = Centre(), there = CentreOf(*endPos);
  const engine::Vec2 way{there.x - here.x, there.y - here.y};
  const float distance = std::sqrt(way.x * way.x + way.y * way.y);
  if (distance > kArriveDistance) {
    // The default speed of 40 gives 1600 units a second, or 32 in a 0.02 s step. Capping at the
    // distance prevents overshooting: 20 units away, the step is 20 and the next call finds it
    // arrived. The division below is sound because the distance here is above 5.
    const float step = std::min(distance, speed * speed * engine().clock().deltaTime());
    MoveCentreTo({here.x + way.x / distance * step, here.y + way.y / distance * step});
    return;
  }
  start = false;
  // The two flags are independent: with dontDestroy alone the element survives but is hidden, and
  // with both it stays visible at the end point.
  if (!dontDestroy) engine().Destroy(gameObject());
  if (!dontHide) gameObject().SetActive(false);
}

}  // namespace fairground
