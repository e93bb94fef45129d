/*
 * Lays a widget out by recursing up to its canvas, then placing each rectangle inside the one
 * above on the way back down. Nothing is stored, so edits to anchors or parents show in the next
 * query.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// One pass over the components finds both the canvas (where the chain stops) and the rectangle.
RectPlacement PlacementOf(const GameObject& object, Vec2 canvasSize) {
  const RectTransform* rt = nullptr;
  for (const auto& c : object.components()) {
    // The canvas wins in whichever order the components come, so a RectTransform on the canvas
    // object itself does not shift its widgets.
    if (dynamic_cast<const Canvas*>(c.get())) return RectPlacement::CanvasRoot(canvasSize);
    if (!rt) rt = dynamic_cast<const RectTransform*>(c.get());
  }
  const GameObject* parent = object.parent();
  const RectPlacement outer =
      parent ? PlacementOf(*parent, canvasSize) : RectPlacement::CanvasRoot(canvasSize);
  return rt ? rt->PlaceIn(outer) : outer;
}

}  // namespace

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

RectPlacement RectTransform::Placement(Vec2 canvasSize) const {
  return PlacementOf(gameObject(), canvasSize);
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
  const Rect& p = parent.local;
  // Along x, a parent from -500 to 500 with anchors 0.25 and 0.75 gives lo -250 and hi 250. A
  // sizeDelta of 20 makes the width 520, and a centre pivot offset by 10 sits at 10.
  const Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  const Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  const Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
  const Vec2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                     lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
  const Transform& t = transform();
  RectPlacement out;
  out.toCanvas = parent.toCanvas * Affine2::Translation(pivotAt) *
                 Affine2::RotationScale(t.localRotation(), t.localScale());
  // The origin is the pivot, so the rotation and scale above turn about it.
  out.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return out;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace engine
