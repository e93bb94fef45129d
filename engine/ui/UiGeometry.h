// Flat geometry of the widget layer: rectangles in canvas units (reference pixels, origin at the
// canvas's bottom-left, y up) and the 2D affine maps that carry a widget's own space to its canvas.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so two widgets that share an edge do not both claim it.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

// p' = (a c) p + (tx)
//      (b d)     (ty)
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // (this * o).Apply(p) == this->Apply(o.Apply(p)).
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  static constexpr Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // The x/y part of a rotation and scale, seen flat on the canvas (tilts foreshorten).
  static Affine2 RotationScale(Quat rotation, Vec3 scale);
  // False when the map squashes the plane to a line (zero scale, 90 degree tilt).
  bool Invert(Affine2& out) const;
};

// Where a widget sits: its own rectangle, in its own space (origin at its pivot), and the map from
// that space to canvas units.
struct RectPlacement {
  Affine2 toCanvas;
  Rect local;

  // The canvas itself: its rectangle is the whole canvas.
  static RectPlacement CanvasRoot(Vec2 canvasSize) {
    return {{}, {0, 0, canvasSize.x, canvasSize.y}};
  }
  // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> Corners() const;
  // Axis-aligned bounds of the corners (the exact rectangle when nothing is rotated).
  Rect Bounds() const;
  // Exact test, rotation included. O(1).
  bool Contains(Vec2 canvasPoint) const;
  // The canvas point in the widget's own space; false when the map cannot be inverted.
  bool ToLocal(Vec2 canvasPoint, Vec2& local) const;
};

}  // namespace engine
