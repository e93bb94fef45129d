#include "game/building/CostLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRegistry.h"
#include "game/building/PBaseCanvasHandler.h"
#include "game/player/ActiveAvatar.h"

namespace fairground {

namespace {

constexpr float kMarginShare = 0.015f;

engine::Rect Moved(engine::Rect r, engine::Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// One axis: the start of a span of `length` kept `margin` inside 0..screen.
float Inside(float start, float length, float screen, float margin) {
  if (length > screen - 2 * margin) return (screen - length) * 0.5f;
  return std::clamp(start, margin, screen - margin - length);
}

bool Fits(const engine::Rect& r, engine::Vec2 screen, float margin) {
  constexpr float kSlack = 0.01f;
  return r.xMin() >= margin - kSlack && r.yMin() >= margin - kSlack &&
         r.xMax() <= screen.x - margin + kSlack && r.yMax() <= screen.y - margin + kSlack;
}

}  // namespace

engine::Rect KeepLabelClear(engine::Rect label, engine::Vec2 screen, float margin,
                            const std::optional<engine::Rect>& avoid) {
  // How far the anchor is past the screen's edge: the label is placed as if the anchor stood on
  // the edge, then carried out by that much.
  const engine::Vec2 anchor = label.center();
  const engine::Vec2 past{anchor.x - std::clamp(anchor.x, 0.0f, screen.x),
                          anchor.y - std::clamp(anchor.y, 0.0f, screen.y)};
  engine::Rect r = Moved(label, past * -1.0f);
  r.x = Inside(r.x, r.width, screen.x, margin);
  r.y = Inside(r.y, r.height, screen.y, margin);
  r = Moved(r, past);
  if (!avoid || !Overlap(r, *avoid)) return r;

  const engine::Rect& a = *avoid;
  const engine::Rect ways[] = {{r.x, a.yMax(), r.width, r.height},
                               {r.x, a.yMin() - r.height, r.width, r.height},
                               {a.xMin() - r.width, r.y, r.width, r.height},
                               {a.xMax(), r.y, r.width, r.height}};
  const bool onScreen = past.x == 0 && past.y == 0;
  const engine::Rect* best = nullptr;
  float bestDistance = 0;
  for (bool mustFit : {true, false}) {
    for (const engine::Rect& w : ways) {
      if (mustFit && onScreen && !Fits(w, screen, margin)) continue;
      const float d = std::fabs(w.x - r.x) + std::fabs(w.y - r.y);
      if (!best || d < bestDistance) best = &w, bestDistance = d;
    }
    if (best) break;
  }
  return *best;
}

float LabelMargin(const engine::Camera& camera) {
  return kMarginShare *
         static_cast<float>(std::min(camera.pixelWidth(), camera.pixelHeight()));
}

std::optional<engine::Rect> AvatarScreenRect(const engine::Camera& camera) {
  const engine::GameObject* avatar = ActiveAvatar();
  if (!avatar) return std::nullopt;
  const engine::Vec3 feet = camera.WorldToScreenPoint(avatar->transform().position());
  if (feet.z <= camera.nearClipPlane) return std::nullopt;
  // The progress bar is the avatar's world canvas; without one, a body of 2 by 1 metres.
  std::optional<engine::WorldCanvasView> bar;
  for (const engine::GameObject* child : avatar->children())
    if (const auto* canvas = child->GetComponent<engine::Canvas>();
        canvas && canvas->renderMode == engine::RenderMode::WorldSpace)
      bar = engine::ViewOnScreen(camera, *canvas);
  engine::Rect top;
  if (bar) {
    top = bar->pixels;
  } else {
    const engine::Vec3 head =
        camera.WorldToScreenPoint(avatar->transform().position() + engine::Vec3{0, 2, 0});
    const float halfHeight = feet.z * std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
    const float metre = static_cast<float>(camera.pixelHeight()) * 0.5f / halfHeight;
    top = {head.x - metre * 0.5f, head.y, metre, 0};
  }
  const float pad = LabelMargin(camera);
  const float xMin = std::min(top.xMin(), feet.x - top.width * 0.5f) - pad;
  const float xMax = std::max(top.xMax(), feet.x + top.width * 0.5f) + pad;
  const float yMin = std::min(top.yMin(), feet.y) - pad;
  const float yMax = std::max(top.yMax(), feet.y) + pad;
  return engine::Rect{xMin, yMin, xMax - xMin, yMax - yMin};
}

std::vector<engine::PlacedWorldCanvas> PlaceCostLabels(const engine::Camera& camera) {
  std::vector<engine::PlacedWorldCanvas> placed;
  const auto* registry = camera.engine().FindSystem<engine::UiRegistry>();
  if (!registry) return placed;
  const engine::Vec2 screen{static_cast<float>(camera.pixelWidth()),
                            static_cast<float>(camera.pixelHeight())};
  const float margin = LabelMargin(camera);
  const std::optional<engine::Rect> avatar = AvatarScreenRect(camera);
  for (const engine::Canvas* canvas : registry->CanvasesInDrawOrder()) {
    if (canvas->renderMode != engine::RenderMode::WorldSpace ||
        !canvas->gameObject().GetComponent<PBaseCanvasHandler>())
      continue;
    std::optional<engine::WorldCanvasView> view = engine::ViewOnScreen(camera, *canvas);
    if (!view) continue;
    view->pixels = KeepLabelClear(view->pixels, screen, margin, avatar);
    placed.push_back({canvas, *view});
  }
  return placed;
}

}  // namespace fairground
