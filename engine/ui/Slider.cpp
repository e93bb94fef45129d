/*
 * Maps a pointer on the track to a value. Every change goes through Constrain, and listeners hear
 * of it only when the constrained result differs from the stored one.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Slider::Slider(float min, float max, float value) : min_(min), max_(max) {
  value_ = Constrain(value);
}

float Slider::Constrain(float v) const {
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (std::isnan(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (!wholeNumbers_) return v;
  // In 0..2.6, 2.6 rounds to 3 and falls back to 2. In 0.2..0.8 no whole value fits, so 0.2 is
  // returned.
  float r = std::round(v);
  if (r > hi) r = std::floor(hi);
  if (r < lo) r = std::ceil(lo);
  return (r < lo || r > hi) ? lo : r;
}

float Slider::normalizedValue() const {
  // A backwards range works because both signs flip: from 10 to 0, a value of 7.5 gives -2.5 / -10
  // = 0.25.
  return max_ == min_ ? 0.0f : Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetValue(float value) {
  const float v = Constrain(value);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::SetRange(float min, float max) {
  // Both ends are set before SetValue, so the old value is fitted to the complete new range.
  min_ = min;
  max_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  SetValue(value_);
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!IsInteractable() || !e.onCanvas) return;
  const auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const RectPlacement placement = rt->Placement(e.canvasSize);
  Vec2 p;
  // Measuring in the track's own space keeps the mapping right when the slider is rotated or
  // scaled.
  if (!placement.ToLocal(e.canvasPosition, p)) return;
  const Rect& r = placement.local;
  const bool horizontal = direction == SliderDirection::LeftToRight;
  const float span = horizontal ? r.width : r.height;
  if (span <= 0) return;
  SetNormalizedValue(horizontal ? (p.x - r.xMin()) / span : (p.y - r.yMin()) / span);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  // The base goes first, so listeners told of the new value already see isPressed as true.
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

}  // namespace engine
