#include "app/desktop/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "app/desktop/UiAtlas.h"
#include "app/desktop/UiIcons.h"
#include "app/desktop/UiStyle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/WorldCanvasView.h"

namespace fairground::desktop {

using engine::Vec2;

namespace {

constexpr int kCircleSegments = 32;
constexpr float kNothing = 0.02f;  // ImGui units: a graphic this thin or flat shows nothing

// The placement's map is a plain scale and shift: rounded boxes and circles can be drawn as such.
bool AxisAligned(const engine::Affine2& m) {
  return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && m.a > 0 && m.d > 0;
}

float AreaScale(const engine::Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

}  // namespace

SpriteShape ShapeOf(const std::string& sprite) {
  if (IsIcon(sprite)) return SpriteShape::Icon;
  if (sprite.empty() || sprite.find("fill") != std::string::npos) return SpriteShape::Box;
  if (sprite.find("knob") != std::string::npos || sprite.find("circle") != std::string::npos ||
      sprite.find("dot") != std::string::npos)
    return SpriteShape::Circle;
  if (sprite.find("ring") != std::string::npos) return SpriteShape::Ring;
  if (sprite == "close" || sprite.find("cross") != std::string::npos) return SpriteShape::Cross;
  return SpriteShape::Rounded;
}

void UiPainter::Paint(engine::Engine& engine, const engine::Camera* camera, const Surface& surface,
                      ImDrawList& list) {
  drawn_ = 0;
  auto* registry = engine.FindSystem<engine::UiRegistry>();
  if (!registry) return;
  const std::vector<engine::Canvas*> ordered = registry->CanvasesInDrawOrder();

  // World canvases first (they sit under every screen canvas), far ones before near ones; a
  // canvas the game placed itself (labels kept on screen) is drawn where it says.
  world_.clear();
  if (camera)
    for (const engine::Canvas* c : ordered) {
      if (c->renderMode != engine::RenderMode::WorldSpace) continue;
      auto placed = std::find_if(placed_.begin(), placed_.end(),
                                 [c](const engine::PlacedWorldCanvas& p) { return p.canvas == c; });
      if (placed != placed_.end() && !placed->shown) continue;
      const std::optional<engine::WorldCanvasView> view =
          placed != placed_.end() ? std::optional(placed->view) : engine::ViewOnScreen(*camera, *c);
      if (view) world_.push_back({c, *view});
    }
  std::stable_sort(world_.begin(), world_.end(), [](const WorldEntry& a, const WorldEntry& b) {
    return a.canvas->sortOrder != b.canvas->sortOrder ? a.canvas->sortOrder < b.canvas->sortOrder
                                                      : a.view.depth > b.view.depth;
  });
  for (const WorldEntry& w : world_) {
    // Canvas (0, 0) is the bottom-left of its rectangle on screen.
    const Vec2 origin = surface.PixelsToImGui(w.view.pixels.min());
    const float scale = w.view.pixelsPerUnit / surface.pixelRatio().y;
    PaintCanvas(*w.canvas, w.canvas->CanvasSize({}), {{origin.x, origin.y}, scale}, list);
  }

  const Vec2 uiScreen = surface.uiScreenSize();
  for (const engine::Canvas* c : ordered) {
    if (c->renderMode != engine::RenderMode::ScreenSpace) continue;
    const Vec2 origin = surface.UiToImGui({0, 0});
    // The canvas's own scale carries the player's UI scale.
    const float scale = c->ScaleFactor(uiScreen) / surface.pixelRatio().y;
    PaintCanvas(*c, c->CanvasSize(uiScreen), {{origin.x, origin.y}, scale}, list);
  }
}

void UiPainter::PaintCanvas(const engine::Canvas& canvas, Vec2 canvasSize,
                            const CanvasToScreen& map, ImDrawList& list) {
  scratch_.clear();
  canvas.CollectGraphics(canvasSize, scratch_);
  // What lies wholly off the screen or is shrunk to nothing is not painted (closed panels wait
  // scaled to zero or off screen); the margin keeps a card's shadow that reaches in.
  const ImVec2 lo = list.GetClipRectMin(), hi = list.GetClipRectMax();
  const float margin = ChunkyStyle().shadow * 1.5f * map.scale + 2;
  for (const engine::GraphicPlacement& g : scratch_) {
    if (g.alpha <= 0.002f) continue;
    const engine::Rect box = g.placement.Bounds();
    const ImVec2 topLeft = map.Map({box.xMin(), box.yMax()});
    const ImVec2 bottomRight = map.Map({box.xMax(), box.yMin()});
    if (bottomRight.x < lo.x - margin || topLeft.x > hi.x + margin ||
        bottomRight.y < lo.y - margin || topLeft.y > hi.y + margin ||
        bottomRight.x - topLeft.x < kNothing || bottomRight.y - topLeft.y < kNothing)
      continue;
    // Two kinds of graphic: a text or an image (anything else is the game's own kind, not drawn).
    if (const auto* text = dynamic_cast<const engine::Text*>(g.graphic))
      PaintText(*text, g, map, list);
    else if (const auto* image = dynamic_cast<const engine::Image*>(g.graphic))
      PaintImage(*image, g, map, list);
  }
}

template <class At>
void UiPainter::PaintPicture(const engine::Image& image, engine::Rect r, const At& at, ImU32 tint,
                             ImDrawList& list) {
  const engine::Picture& p = *image.picture;
  if (image.keepProportions) {
    // Letterboxed: the largest rectangle of the picture's shape centred in the box.
    const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
    const engine::Vec2 c = r.center();
    float w = r.width, h = r.height;
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    r = engine::Rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  }
  const ImTextureID texture = pictures_->TextureFor(image.picture);
  // Rows run from the top: canvas y grows up, so the top edge takes v = 0.
  list.AddImageQuad(texture, at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
                    at(r.xMax(), r.yMin()), at(r.xMin(), r.yMin()), {0, 0}, {1, 0}, {1, 1},
                    {0, 1}, tint);
}

void UiPainter::PaintImage(const engine::Image& image, const engine::GraphicPlacement& g,
                           const CanvasToScreen& map, ImDrawList& list) {
  const engine::Color color = image.color;
  if (color.a * g.alpha <= 0.002f) return;  // invisible touch catchers
  ++drawn_;
  const ImU32 fill = ToImColor(color, g.alpha);
  const engine::Affine2& m = g.placement.toCanvas;
  const engine::Rect full = g.placement.local;
  auto at = [&](float x, float y) { return map.Map(m.Apply({x, y})); };

  if (image.fillMethod == engine::FillMethod::Radial360) {
    const float amount = image.fillAmount();
    if (amount <= 0) return;
    // Origin 0 bottom, 1 right, 2 top, 3 left; angles counted anticlockwise from +x with y up.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    const float start = (-90.0f + 90.0f * static_cast<float>(origin)) * engine::kDeg2Rad;
    const float sweep = amount * 2 * engine::kPi * (image.fillClockwise ? -1.0f : 1.0f);
    const engine::Vec2 c = full.center();
    const int steps = std::max(2, static_cast<int>(std::ceil(kCircleSegments * amount)));
    list.PathLineTo(at(c.x, c.y));
    for (int i = 0; i <= steps; ++i) {
      const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
      list.PathLineTo(
          at(c.x + std::cos(a) * full.width * 0.5f, c.y + std::sin(a) * full.height * 0.5f));
    }
    list.PathFillConvex(fill);
    return;
  }

  const engine::Rect r = image.FilledRect(full);
  if (r.width <= 0 || r.height <= 0) return;
  if (image.picture && pictures_ && image.picture->width > 0 && image.picture->height > 0) {
    PaintPicture(image, r, at, fill, list);
    return;
  }
  const SpriteShape shape = ShapeOf(image.sprite);
  if (!AxisAligned(m) || shape == SpriteShape::Box) {
    list.AddQuadFilled(at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
                       at(r.xMax(), r.yMin()), fill);
    return;
  }
  // Axis-aligned: top-left and bottom-right in ImGui coordinates.
  const ImVec2 a = at(r.xMin(), r.yMax()), b = at(r.xMax(), r.yMin());
  const float w = b.x - a.x, h = b.y - a.y;
  const ImVec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  const float radius = std::min(w, h) * 0.5f;
  switch (shape) {
    case SpriteShape::Circle:
      PaintChunkyDisc(list, centre, radius, color, g.alpha, map.scale);
      return;
    case SpriteShape::Ring:
      StrokeCircle(list, centre, radius * 0.9f, fill, CircleSegments(radius * 0.9f, kCircleSegments),
                     std::max(1.0f, radius * 0.18f));
      return;
    case SpriteShape::Cross: {
      PaintChunkyDisc(list, centre, radius, color, g.alpha, map.scale);
      const float k = radius * 0.4f, t = std::max(1.5f, radius * 0.2f);
      const ImU32 ink = ToImColor({1, 1, 1, 1}, g.alpha);
      const ImU32 edge = ToImColor(Darker(color, 0.45f), g.alpha);
      for (const auto& [colour, width] : {std::pair{edge, t * 1.8f}, std::pair{ink, t}}) {
        list.AddLine({centre.x - k, centre.y - k}, {centre.x + k, centre.y + k}, colour, width);
        list.AddLine({centre.x - k, centre.y + k}, {centre.x + k, centre.y - k}, colour, width);
      }
      return;
    }
    case SpriteShape::Icon:
      if (PaintIcon(image.sprite, a, b, color, g.alpha, map.scale, font_, list)) return;
      break;
    case SpriteShape::Rounded:
    case SpriteShape::Box:
      break;
  }
  PaintChunkyCard(list, a, b, color, g.alpha, map.scale);
}

void UiPainter::PaintText(const engine::Text& text, const engine::GraphicPlacement& g,
                          const CanvasToScreen& map, ImDrawList& list) {
  const std::string& s = text.text();
  if (s.empty() || !font_ || text.color.a * g.alpha <= 0.002f) return;
  ++drawn_;
  const engine::Affine2& m = g.placement.toCanvas;
  const engine::Rect box = g.placement.Bounds();  // canvas units; rotation is not followed
  const ImVec2 topLeft = map.Map({box.xMin(), box.yMax()});
  const ImVec2 bottomRight = map.Map({box.xMax(), box.yMin()});
  const float width = bottomRight.x - topLeft.x, height = bottomRight.y - topLeft.y;
  float size = static_cast<float>(text.fontSize) * AreaScale(m) * map.scale;
  if (size < 1 || width <= 0) return;
  // A box with room for one line (cash, counters, prices) shrinks a text that would not fit
  // instead of breaking it or running over its neighbours, down to half its size.
  if (height < size * 2 && s.find('\n') == std::string::npos) {
    const float oneLine = font_->CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
    if (oneLine > width) size = std::max(size * 0.5f, size * width / oneLine);
  }

  // Word-wrapped lines, each aligned on its own.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  Line lines[32];
  int count = 0;
  const char* p = s.data();
  const char* const end = s.data() + s.size();
  const float scale = size / font_->FontSize;
  while (p < end && count < 32) {
    const char* lineEnd = font_->CalcWordWrapPositionA(scale, p, end, width);
    if (lineEnd == p) lineEnd = p + 1;  // a glyph wider than the box still shows
    const char* nl =
        static_cast<const char*>(memchr(p, '\n', static_cast<std::size_t>(lineEnd - p)));
    if (nl) lineEnd = nl;
    const char* trimmed = lineEnd;
    while (trimmed > p && trimmed[-1] == ' ') --trimmed;
    lines[count++] = {p, trimmed, font_->CalcTextSizeA(size, FLT_MAX, 0, p, trimmed).x};
    p = lineEnd;
    while (p < end && (*p == ' ' || *p == '\n')) ++p;
  }
  const float lineHeight = size;
  const float blockHeight = lineHeight * static_cast<float>(count);
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // upper/middle/lower × left/centre/right
  float y = row == 0   ? topLeft.y
            : row == 1 ? topLeft.y + (height - blockHeight) * 0.5f
                       : bottomRight.y - blockHeight;
  for (int i = 0; i < count; ++i, y += lineHeight) {
    const float x = column == 0   ? topLeft.x
                    : column == 1 ? topLeft.x + (width - lines[i].width) * 0.5f
                                  : bottomRight.x - lines[i].width;
    PaintChunkyText(list, font_, size, {std::floor(x), std::floor(y)}, text.color, g.alpha,
                    lines[i].begin, lines[i].end);
  }
}

}  // namespace fairground::desktop
