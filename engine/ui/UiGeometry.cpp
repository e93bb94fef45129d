/*
 * Builds and inverts the affine maps of widgets, and answers bounds and hit tests through them. A
 * hit test carries the canvas point back into the widget's own space, where the rectangle is
 * axis-aligned, so rotation needs no special case.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Affine2 Affine2::RotationScale(Quat rotation, Vec3 scale) {
  // Most widgets are not turned; skip the two rotations.
  if (rotation == Quat{}) return {scale.x, 0, 0, scale.y, 0, 0};
  const Vec3 ex = rotation * Vec3{scale.x, 0, 0};
  const Vec3 ey = rotation * Vec3{0, scale.y, 0};
  return {ex.x, ex.y, ey.x, ey.y, 0, 0};
}

// `out` must be another object than this map: its fields are written while this map's are still
// being read.
bool Affine2::Invert(Affine2& out) const {
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverse's a to d, so it has to come after them: scale 2 with tx 10 gives a = 0.5 and
  // tx = -5.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

std::array<Vec2, 4> RectPlacement::Corners() const {
  return {
      toCanvas.Apply({local.xMin(), local.yMin()}), toCanvas.Apply({local.xMin(), local.yMax()}),
      toCanvas.Apply({local.xMax(), local.yMax()}), toCanvas.Apply({local.xMax(), local.yMin()})};
}

Rect RectPlacement::Bounds() const {
  const auto c = Corners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectPlacement::ToLocal(Vec2 canvasPoint, Vec2& localPoint) const {
  Affine2 inv;
  if (!toCanvas.Invert(inv)) return false;
  localPoint = inv.Apply(canvasPoint);
  return true;
}

bool RectPlacement::Contains(Vec2 canvasPoint) const {
  Vec2 p;
  return ToLocal(canvasPoint, p) && local.Contains(p);
}

}  // namespace engine
