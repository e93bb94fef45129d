#include "engine/ui/WorldCanvasView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<WorldCanvasView> ViewOnScreen(const Camera& camera, const Canvas& canvas) {
  const Transform& t = canvas.transform();
  const Vec3 anchor = camera.WorldToScreenPoint(t.position());
  if (anchor.z <= camera.nearClipPlane || anchor.z > camera.farClipPlane) return std::nullopt;
  // Pixels per world metre at the canvas's depth, times the canvas's own scale. The transform's
  // rotation is left out: the card always faces the camera.
  const float halfHeight = camera.orthographic
                               ? camera.orthographicSize
                               : anchor.z * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  const float pixelsPerUnit = static_cast<float>(camera.pixelHeight()) * 0.5f / halfHeight *
                              std::fabs(t.lossyScale().x);
  const Vec2 size = canvas.CanvasSize({});
  const auto* rt = canvas.gameObject().GetComponent<RectTransform>();
  const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  WorldCanvasView view;
  view.pixels = {anchor.x - pivot.x * size.x * pixelsPerUnit,
                 anchor.y - pivot.y * size.y * pixelsPerUnit, size.x * pixelsPerUnit,
                 size.y * pixelsPerUnit};
  view.pixelsPerUnit = pixelsPerUnit;
  view.depth = anchor.z;
  return view;
}

}  // namespace engine
