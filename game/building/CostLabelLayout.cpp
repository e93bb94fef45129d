#include "game/building/CostLabelLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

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
// Labels side by side keep this share of the margin between them.
constexpr float kLabelGapShare = 0.5f;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// One axis: the start of a span of `length` kept `margin` inside lo..hi.
float Inside(float start, float length, float lo, float hi, float margin) {
  if (length > hi - lo - 2 * margin) return lo + (hi - lo - length) * 0.5f;
  return std::clamp(start, lo + margin, hi - margin - length);
}

constexpr float kSlack = 0.01f;  // pixels: float rounding, not a place

bool Fits(const engine::Rect& r, const engine::Rect& area, float margin) {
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

std::optional<engine::Rect> MakeRoomAmongLabels(engine::Rect label, engine::Rect area, float margin,
                                                float gap, std::span<const engine::Rect> placed,
                                                std::span<const engine::Rect> avoid) {
  auto nearLabel = [&](const engine::Rect& r, const engine::Rect& other) {
    return Overlap(r, {other.x - gap, other.y - gap, other.width + 2 * gap, other.height + 2 * gap});
  };
  if (std::none_of(placed.begin(), placed.end(),
                   [&](const engine::Rect& p) { return nearLabel(label, p); }))
    return label;
  // Up past everything in the way (each pass clears at least one more rectangle, so there are
  // at most as many passes as rectangles), else down the same way.
  for (const float dir : {1.0f, -1.0f}) {
    engine::Rect r = label;
    bool blocked = true;
    for (std::size_t pass = 0; blocked && pass <= placed.size() + avoid.size(); ++pass) {
      blocked = false;
      auto stepPast = [&](const engine::Rect& o, float pad) {
        // Met only by more than the rounding of the last step past it.
        const float in = pad - kSlack;
        if (!Overlap(r, {o.x - in, o.y - in, o.width + 2 * in, o.height + 2 * in})) return;
        r.y = dir > 0 ? o.yMax() + pad : o.yMin() - pad - r.height;
        blocked = true;
      };
      for (const engine::Rect& p : placed) stepPast(p, gap);
      for (const engine::Rect& a : avoid) stepPast(a, 0);
      if (!Fits(r, area, margin)) break;
    }
    if (!blocked && Fits(r, area, margin)) return r;
  }
  return std::nullopt;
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
    if (view) placed.push_back({canvas, *view, false});
  }
  // Nearest first: a nearer label keeps its place and the ones behind it make room. Measured
  // along the camera's view in the world, to the centimetre, so the order holds while the camera
  // glides after the avatar (two labels side by side tie, and go by their site's name).
  const engine::Vec3 forward = camera.transform().forward();
  std::vector<std::pair<long, std::string>> keys;
  for (const engine::PlacedWorldCanvas& p : placed) {
    const engine::GameObject& label = p.canvas->gameObject();
    const engine::Vec3 at = label.transform().position();
    keys.emplace_back(std::lround(engine::Dot(at, forward) * 100),
                      label.parent() ? label.parent()->name() : label.name());
  }
  std::vector<std::size_t> order(placed.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  const float gap = margin * kLabelGapShare;
  std::vector<engine::Rect> taken;
  for (const std::size_t i : order) {
    engine::WorldCanvasView& view = placed[i].view;
    std::optional<engine::Rect> at = KeepLabelClear(view.pixels, whole, area, margin, avoid);
    if (at) at = MakeRoomAmongLabels(*at, area, margin, gap, taken, avoid);
    if (!at) continue;
    view.pixels = *at;
    placed[i].shown = true;
    taken.push_back(*at);
  }
  return placed;
}

}  // namespace fairground
