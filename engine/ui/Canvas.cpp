/*
 * Works out how large a canvas is and how it maps to the screen or the world, and flattens its
 * object tree into a list of graphics in draw order. CollectGraphics seeds the walk with the
 * opacity and raycast state from above the canvas, and Walk passes placement and group state down
 * to each child. CanvasToWorld and RayToCanvas are inverse mappings through the transform and
 * pivot. An enabled canvas is listed in the UiRegistry, which also supplies the component kinds
 * and the HUD scale.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {

// What a parent hands to its children. Each child works on its own copy, so a group affects its
// subtree but not its siblings. Alphas multiply: 0.5 inside 0.5 gives 0.25.
struct WalkState {
  RectPlacement placement;
  float alpha;
  bool blocks;
};

// Depth first in draw order. Each object's components are sorted out by kind once; graphics take
// their object's placement, groups fold into what is passed down.
void Walk(UiRegistry& kinds, const GameObject& object, const WalkState& outer, bool isRoot,
          Vec2 canvasSize, std::vector<GraphicPlacement>& out) {
  if (!object.activeSelf()) return;
  const RectTransform* rt = nullptr;
  WalkState here = outer;
  bool hasGraphic = false;
  for (const auto& c : object.components()) {
    const unsigned kind = kinds.KindOf(*c);
    if (!kind) continue;
    // Nothing has been pushed for this object yet, so returning here leaves out its whole subtree.
    if ((kind & kUiCanvas) && !isRoot) return;  // a nested canvas draws itself
    if ((kind & kUiRectTransform) && !rt) rt = static_cast<const RectTransform*>(c.get());
    if (kind & kUiCanvasGroup) {
      const auto* g = static_cast<const CanvasGroup*>(c.get());
      if (g->isActiveAndEnabled()) {
        here.alpha *= g->alpha;
        here.blocks = here.blocks && g->blocksRaycasts;
      }
    }
    hasGraphic = hasGraphic || (kind & kUiGraphic);
  }
  // The root fills the canvas whatever its own RectTransform says. A child without one keeps its
  // parent's placement.
  if (isRoot)
    here.placement = RectPlacement::CanvasRoot(canvasSize);
  else if (rt)
    here.placement = rt->PlaceIn(outer.placement);
  // A second pass, so that a group applies to graphics on its own object even when it comes after
  // them in the component list.
  if (hasGraphic)
    for (const auto& c : object.components())
      if (kinds.KindOf(*c) & kUiGraphic) {
        auto* g = static_cast<Graphic*>(c.get());
        if (g->isActiveAndEnabled())
          out.push_back({g, here.placement, here.alpha, here.blocks && g->raycastTarget});
      }
  for (const GameObject* child : object.children())
    Walk(kinds, *child, here, false, canvasSize, out);
}

}  // namespace

float Canvas::ScaleFactor(Vec2 screenSize) const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 ||
      referenceResolution.y <= 0)
    return 1;
  const float logW = std::log2(screenSize.x / referenceResolution.x);
  const float logH = std::log2(screenSize.y / referenceResolution.y);
  // Blending logarithms treats doubling and halving as equal and opposite. With width at 2 times
  // the reference, height at 0.5 times and a match of 0.5, the logs 1 and -1 give 0, so the fit is
  // 1, where a plain average would give 1.25.
  const float fit = std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
  // The player's HUD size on top of the fit: the screen can only set the fit, which scales
  // with it whatever the screen's size.
  const auto* ui = engine().FindSystem<UiRegistry>();
  return ui ? fit * ui->uiScale() : fit;
}

Vec2 Canvas::CanvasSize(Vec2 screenSize) const {
  if (renderMode == RenderMode::ScreenSpace) return screenSize / ScaleFactor(screenSize);
  const auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->sizeDelta : referenceResolution;
}

Vec2 Canvas::Pivot() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->pivot : Vec2{0.5f, 0.5f};
}

Vec3 Canvas::CanvasToWorld(Vec2 canvasPoint) const {
  // World-space sizes do not depend on the screen, so an empty size will do. For a 200 by 100
  // canvas with a centred pivot, canvas point (0, 0) is local (-100, -50).
  const Vec2 size = CanvasSize({});
  const Vec2 pivot = Pivot();
  return transform().TransformPoint(
      {canvasPoint.x - pivot.x * size.x, canvasPoint.y - pivot.y * size.y, 0});
}

bool Canvas::RayToCanvas(const Ray& ray, Vec2& canvasPoint, float& distance) const {
  const Transform& t = transform();
  const Vec3 normal = t.forward();
  const float facing = Dot(ray.direction, normal);
  // A ray almost parallel to the plane would make the division below blow up. The sign is not
  // checked, so the canvas can be hit from either side.
  if (std::fabs(facing) < 1e-6f) return false;
  const float along = Dot(t.position() - ray.origin, normal) / facing;
  if (along < 0) return false;
  const Vec3 local = t.InverseTransformPoint(ray.GetPoint(along));
  const Vec2 size = CanvasSize({});
  const Vec2 pivot = Pivot();
  canvasPoint = {local.x + pivot.x * size.x, local.y + pivot.y * size.y};
  distance = along;
  // True means that the plane was hit; the point may lie outside the canvas rectangle.
  return true;
}

void Canvas::CollectGraphics(Vec2 canvasSize, std::vector<GraphicPlacement>& out) const {
  const GameObject& root = gameObject();
  // Groups above the canvas (a nested canvas inside a fading panel) still count.
  WalkState start{RectPlacement::CanvasRoot(canvasSize), 1, true};
  // Starts at the parent because Walk itself folds in a group on the canvas's own object, which
  // would otherwise count twice.
  if (const GameObject* parent = root.parent()) {
    start.alpha = CanvasGroup::CombinedAlpha(*parent);
    start.blocks = CanvasGroup::AllowsRaycasts(*parent);
  }
  Walk(engine().GetSystem<UiRegistry>(), root, start, true, canvasSize, out);
}

void Canvas::OnEnable() { engine().GetSystem<UiRegistry>().Add(*this); }

void Canvas::OnDisable() {
  if (auto* registry = engine().FindSystem<UiRegistry>()) registry->Remove(*this);
}

}  // namespace engine
