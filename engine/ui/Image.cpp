/*
 * Keeps the fill amount within 0..1 and cuts the straight fills out of a rectangle.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

Rect Image::FilledRect(Rect full) const {
  const bool fromFar = fillOrigin == 1;
  switch (fillMethod) {
    // With x 100, width 200 and a fill of 0.25, w is 50: the strip starts at 100, or at 250 from
    // the far side.
    case FillMethod::Horizontal: {
      const float w = full.width * fillAmount_;
      return {fromFar ? full.xMax() - w : full.x, full.y, w, full.height};
    }
    case FillMethod::Vertical: {
      const float h = full.height * fillAmount_;
      return {full.x, fromFar ? full.yMax() - h : full.y, full.width, h};
    }
    case FillMethod::None:
    case FillMethod::Radial360:
      break;
  }
  return full;
}

}  // namespace engine
