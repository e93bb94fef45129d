#include "game/building/CostLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistry.h"
#include "game/building/PBaseCanvasHandler.h"
#include "game/core/UIManager.h"
#include "game/player/ActiveAvatar.h"

namespace fairground {

namespace {

constexpr float kMarginShare = 0.015f;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// One axis: the start of a span of `length` kept `margin` inside lo..hi.
float Inside(float start, float length, float lo, float hi, float margin) {
  if (length > hi - lo - 2 * margin) return lo + (hi - lo - length) * 0.5f;
  return std::clamp(start, lo + margin, hi - margin - length);
}

bool Fits(const engine::Rect& r, const engine::Rect& area, float margin) {
  constexpr float kSlack = 0.01f;
  return r.xMin() >= area.xMin() + margin - kSlack && r.yMin() >= area.yMin() + margin - kSlack &&
         r.xMax() <= area.xMax() - margin + kSlack && r.yMax() <= area.yMax() - margin + kSlack;
}

}  // namespace

std::optional<engine::Rect> KeepLabelClear(engine::Rect label, engine::Rect screen,
                                           engine::Rect area, float margin,
                                           std::span<const engine::Rect> avoid) {
  // The anchor must lie within the screen grown by the label's size.
  const engine::Vec2 anchor = label.center();
  if (anchor.x < screen.xMin() - label.width || anchor.x > screen.xMax() + label.width ||
      anchor.y < screen.yMin() - label.height || anchor.y > screen.yMax() + label.height)
    return std::nullopt;
  engine::Rect r = label;
  r.x = Inside(r.x, r.width, area.xMin(), area.xMax(), margin);
  r.y = Inside(r.y, r.height, area.yMin(), area.yMax(), margin);
  auto clearOf = [&](const engine::Rect& w, std::size_t count) {
    for (std::size_t i = 0; i < count && i < avoid.size(); ++i)
      if (Overlap(w, avoid[i])) return false;
    return true;
  };
  if (clearOf(r, avoid.size())) return r;

  // Ways out: up, down, left or right of each obstacle it meets, and from there once more past
  // the obstacle that way meets in turn (a label pushed off the avatar onto a task row).
  std::vector<engine::Rect> ways;
  // `from` by value: it may be an element of `ways`, which the pushes below reallocate.
  auto addWays = [&](const engine::Rect from) {
    for (const engine::Rect& a : avoid) {
      if (!Overlap(from, a)) continue;
      ways.push_back({from.x, a.yMax(), from.width, from.height});
      ways.push_back({from.x, a.yMin() - from.height, from.width, from.height});
      ways.push_back({a.xMin() - from.width, from.y, from.width, from.height});
      ways.push_back({a.xMax(), from.y, from.width, from.height});
    }
  };
  addWays(r);
  for (std::size_t i = 0, first = ways.size(); i < first; ++i) addWays(ways[i]);
  // The nearest way that fits and is clear of everything; else clear of the first obstacle (the
  // avatar) alone; else the nearest of them all.
  const engine::Rect* best = nullptr;
  for (int pass = 0; pass < 3 && !best; ++pass) {
    float bestDistance = 0;
    for (const engine::Rect& w : ways) {
      if (pass < 2 && !Fits(w, area, margin)) continue;
      if (pass == 0 && !clearOf(w, avoid.size())) continue;
      if (pass == 1 && !clearOf(w, 1)) continue;
      const float d = std::fabs(w.x - r.x) + std::fabs(w.y - r.y);
      if (!best || d < bestDistance) best = &w, bestDistance = d;
    }
  }
  return best ? *best : r;
}

std::vector<engine::Rect> HudObstacles(const engine::Camera& camera) {
  std::vector<engine::Rect> out;
  const UIManager* ui = UIManager::Instance();
  if (!ui || !ui->gameCanvas || !ui->gameCanvas->activeInHierarchy()) return out;
  const auto* canvas = ui->gameCanvas->GetComponent<engine::Canvas>();
  if (!canvas) return out;
  const engine::Vec2 screen{static_cast<float>(camera.pixelWidth()),
                            static_cast<float>(camera.pixelHeight())};
  const float scale = canvas->ScaleFactor(screen);
  const engine::Vec2 canvasSize = canvas->CanvasSize(screen);
  for (const auto& slot : ui->showNotifications) {
    if (!slot || !slot->activeInHierarchy()) continue;
    if (const auto* rect = slot->GetComponent<engine::RectTransform>()) {
      const engine::Rect r = rect->ScreenRect(canvasSize);
      out.push_back({r.x * scale, r.y * scale, r.width * scale, r.height * scale});
    }
  }
  return out;
}

float HudTopInset(const engine::Camera& camera) {
  const UIManager* ui = UIManager::Instance();
  if (!ui || !ui->gameCanvas || !ui->gameCanvas->activeInHierarchy()) return 0;
  const auto* canvas = ui->gameCanvas->GetComponent<engine::Canvas>();
  if (!canvas) return 0;
  const engine::Vec2 screen{static_cast<float>(camera.pixelWidth()),
                            static_cast<float>(camera.pixelHeight())};
  const float scale = canvas->ScaleFactor(screen);
  const engine::Vec2 canvasSize = canvas->CanvasSize(screen);
  const engine::GameObject* boxes[] = {
      ui->cashBox.get(), ui->levelUpTopText ? ui->levelUpTopText->gameObject().parent() : nullptr,
      ui->satisfactionText ? ui->satisfactionText->gameObject().parent() : nullptr,
      ui->totalCustomersText ? ui->totalCustomersText->gameObject().parent() : nullptr};
  float inset = 0;
  for (const engine::GameObject* box : boxes) {
    if (!box || !box->activeInHierarchy()) continue;
    if (const auto* rect = box->GetComponent<engine::RectTransform>())
      inset = std::max(inset, screen.y - rect->ScreenRect(canvasSize).yMin() * scale);
  }
  return std::clamp(inset, 0.0f, screen.y * 0.5f);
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
  const engine::Rect whole{0, 0, screen.x, screen.y};
  const engine::Rect area{0, 0, screen.x, screen.y - HudTopInset(camera)};
  // The avatar first: when nothing is clear of everything, clear of it still counts.
  std::vector<engine::Rect> avoid;
  if (const std::optional<engine::Rect> avatar = AvatarScreenRect(camera)) avoid.push_back(*avatar);
  for (const engine::Rect& r : HudObstacles(camera)) avoid.push_back(r);
  for (const engine::Canvas* canvas : registry->CanvasesInDrawOrder()) {
    if (canvas->renderMode != engine::RenderMode::WorldSpace ||
        !canvas->gameObject().GetComponent<PBaseCanvasHandler>())
      continue;
    std::optional<engine::WorldCanvasView> view = engine::ViewOnScreen(camera, *canvas);
    if (!view) continue;
    const std::optional<engine::Rect> at = KeepLabelClear(view->pixels, whole, area, margin, avoid);
    if (at) view->pixels = *at;
    placed.push_back({canvas, *view, at.has_value()});
  }
  return placed;
}

}  // namespace fairground
