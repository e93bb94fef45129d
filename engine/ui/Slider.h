// A slider: a value between a minimum and a maximum, set by dragging along the widget (volume,
// quantities). The value is always kept inside the range, and whole when asked to be.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, BottomToTop };

class Slider final : public Selectable {
 public:
  Slider() = default;
  Slider(float min, float max, float value);

  UiEvent<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // 0 at minValue, 1 at maxValue; 0 when the range is empty.
  float normalizedValue() const;

  // The setters keep the value in range and tell the listeners only when it changes. A range
  // given backwards runs from max at the start of the track to min at its end.
  void SetValue(float value);
  void SetValueWithoutNotify(float value) { value_ = Constrain(value); }
  void SetNormalizedValue(float t);
  void SetRange(float min, float max);
  // Whole numbers round to the nearest whole value in range (min when there is none).
  void SetWholeNumbers(bool whole);

  // Pressing or dragging on the track puts the value under the finger.
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(const PointerEvent& e);

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace engine
