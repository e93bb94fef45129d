// An image: a named sprite tinted by its colour, optionally filled part-way (progress and fuel
// bars, countdown rings). The front end looks the sprite up by name and draws the filled part.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Picture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  Image() = default;
  explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

  std::string sprite;  // empty: a plain coloured box
  // A downloaded picture shown instead of the sprite (tinted by the colour) while set.
  std::shared_ptr<const Picture> picture;
  FillMethod fillMethod = FillMethod::None;
  // Where the fill starts. Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;     // Radial360 only
  bool keepProportions = false;  // letterbox the sprite instead of stretching it

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN reads as 0 (a bar fed 0/0 shows empty, not garbage).
  void SetFillAmount(float amount);

  // The part of `full` a Horizontal or Vertical fill shows; `full` itself for None and for
  // Radial360 (the front end cuts the wedge).
  Rect FilledRect(Rect full) const;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
