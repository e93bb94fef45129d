// The rectangle of a widget: anchors in its parent's rectangle, a pivot, an offset and a size
// delta, with the object's local scale and rotation. The parent rectangle is the nearest ancestor
// with a RectTransform, up to the canvas, whose rectangle is the whole canvas.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  RectTransform() = default;
  // A fixed-size box at `anchoredPosition` from the parent's centre.
  RectTransform(Vec2 size, Vec2 position) : anchoredPosition(position), sizeDelta(size) {}

  // Fractions of the parent rectangle; min == max pins a point, min != max stretches.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // The point of this rectangle (fraction of its size) that sits at the anchor plus the offset;
  // scale and rotation turn about it.
  Vec2 pivot{0.5f, 0.5f};
  // From the anchor reference point (the pivot's spot between the anchors) to the pivot.
  Vec2 anchoredPosition{};
  // Size beyond the anchors' span (the whole size when the anchors meet).
  Vec2 sizeDelta{100, 100};

  // Anchors at the parent's corners, no offset: fills the parent.
  void Stretch();

  // Placement relative to the canvas of the given size. The transform's localPosition is not
  // used, and objects without a RectTransform between here and the canvas are passed through.
  // O(depth up to the canvas x components per object).
  RectPlacement Placement(Vec2 canvasSize) const;
  // Bounds in canvas units (reference pixels for screen canvases), bottom-left origin.
  Rect ScreenRect(Vec2 canvasSize) const { return Placement(canvasSize).Bounds(); }
  // The rectangle in its own space (origin at the pivot): its size is the laid-out size.
  Rect rect(Vec2 canvasSize) const { return Placement(canvasSize).local; }
  // Bottom-left, top-left, top-right, bottom-right, in canvas units.
  std::array<Vec2, 4> CanvasCorners(Vec2 canvasSize) const {
    return Placement(canvasSize).Corners();
  }
  bool ContainsCanvasPoint(Vec2 canvasPoint, Vec2 canvasSize) const {
    return Placement(canvasSize).Contains(canvasPoint);
  }

  // The canvas this widget belongs to: the nearest one on this object or an ancestor.
  Canvas* canvas() const;

  // This rectangle placed inside a parent placement.
  RectPlacement PlaceIn(const RectPlacement& parent) const;
};

}  // namespace engine
