// A canvas: the root of a tree of widgets. Screen canvases hold the HUD and menus, laid out on a
// portrait reference resolution and scaled to the real screen; world canvases float above park
// objects (progress bars, price tags) at their transform. Widgets under a disabled canvas are
// hidden.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Graphic;
struct Ray;

enum class RenderMode { ScreenSpace, WorldSpace };

// One graphic of a canvas as the front end draws it and the pointer router tests it.
struct GraphicPlacement {
  Graphic* graphic = nullptr;
  RectPlacement placement;
  float alpha = 1;              // the canvas groups' alphas multiplied; colour alpha not included
  bool catchesTouches = false;  // raycastTarget, and no canvas group above lets touches through
};

class Canvas final : public Component {
 public:
  Canvas() = default;
  explicit Canvas(RenderMode mode, int order = 0) : renderMode(mode), sortOrder(order) {}

  RenderMode renderMode = RenderMode::ScreenSpace;
  // Higher draws on top and catches touches first. Screen canvases are always above world ones.
  int sortOrder = 0;
  // Screen canvases: the layout size in reference pixels, and how the scale follows the real
  // screen (0 = match the width, 1 = match the height, in between on a log scale).
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;

  // Screen pixels per canvas unit: the fit to the screen times the UI registry's uiScale; 1 for
  // world canvases, and when either size is not positive.
  float ScaleFactor(Vec2 screenSize) const;
  // The canvas rectangle's size in canvas units. Screen: the screen divided by the scale; world:
  // the sizeDelta of the canvas object's RectTransform, or the reference resolution without one.
  Vec2 CanvasSize(Vec2 screenSize) const;
  // Screen canvases: screen pixels (bottom-left origin) to canvas units.
  Vec2 ScreenToCanvas(Vec2 screenPos, Vec2 screenSize) const {
    return screenPos / ScaleFactor(screenSize);
  }

  // World canvases: the canvas lies in its transform's local XY plane, its pivot (from its
  // RectTransform, centre without one) at the transform's position; one canvas unit is one local
  // unit, so the transform's scale sets the size in the world.
  Vec3 CanvasToWorld(Vec2 canvasPoint) const;
  // Where a world ray meets the canvas plane, in canvas units; false when it runs parallel to the
  // plane or meets it behind the ray's origin. `distance` is along the ray. O(transform depth).
  bool RayToCanvas(const Ray& ray, Vec2& canvasPoint, float& distance) const;

  // Appends the canvas's active and enabled graphics in draw order (parents before children,
  // earlier siblings before later ones, so later entries are on top). Nested canvases are left
  // out: they are canvases of their own. O(objects under the canvas x their components): about
  // 12 us for a 211-graphic HUD here, so the front end can call it every frame.
  void CollectGraphics(Vec2 canvasSize, std::vector<GraphicPlacement>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The canvas rectangle's pivot, as a fraction of its size.
  Vec2 Pivot() const;
};

}  // namespace engine
