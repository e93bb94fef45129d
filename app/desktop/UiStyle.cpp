#include "app/desktop/UiStyle.h"

#include "app/desktop/UiAtlas.h"

#include <algorithm>
#include <cmath>

namespace fairground::desktop {

const UiStyle& ChunkyStyle() {
  static const UiStyle style;
  return style;
}

ImU32 ToImColor(engine::Color c, float alpha) {
  auto byte = [](float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * 255.0f)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

engine::Color Darker(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

engine::Color TowardsWhite(engine::Color c, float f) {
  return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

bool IsLightInk(engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f; }

namespace {

// Below this opacity a card is a dim backing (task rows, notices): no body, a thin outline.
constexpr float kSolidOpacity = 0.6f;

// The outline's thickness: the style's, but never more than a small card can carry.
float OutlineOf(float unit, float shortSide) {
  return std::clamp(ChunkyStyle().outline * unit, 1.0f, std::max(1.0f, shortSide * 0.08f));
}

}  // namespace

int CircleSegments(float radius, int most) {
  constexpr float kMaxError = 0.3f;  // pixels between a segment's middle and the circle
  constexpr int kFewest = 8;
  if (radius <= kMaxError * 2) return kFewest;  // a dot: and acos needs r > e / 2
  // A chord of angle a strays r(1 - cos(a/2)) from the circle.
  const float step = 2 * std::acos(1 - kMaxError / radius);
  const int n = static_cast<int>(std::ceil(2 * engine::kPi / step));
  return std::clamp(n, kFewest, std::max(kFewest, most));
}

void PaintChunkyCard(ImDrawList& list, ImVec2 a, ImVec2 b, engine::Color color, float alpha,
                     float unit) {
  const UiStyle& s = ChunkyStyle();
  const float w = b.x - a.x, h = b.y - a.y;
  if (w <= 0 || h <= 0) return;
  const float shortSide = std::min(w, h);
  const float r = std::min(shortSide * s.rounding, s.maxRounding * unit);
  const float opacity = color.a * alpha;
  const float o = OutlineOf(unit, shortSide);
  const engine::Color edge = Darker(color, s.outlineShade);
  if (opacity < kSolidOpacity) {
    FillRounded(list, a, b, ToImColor(color, alpha), r);
    StrokeRounded(list, {a.x + o * 0.25f, a.y + o * 0.25f}, {b.x - o * 0.25f, b.y - o * 0.25f},
                 ToImColor(edge, alpha), r, 0, o * 0.5f);
    return;
  }
  const float lip = std::min(s.lip * unit, h * 0.12f);
  const float drop = s.shadow * unit;
  const float band = std::min((h - lip) * 0.42f, 56 * unit);
  const bool banded = band > o * 2;
  // An opaque card hides all of the tighter shadow but its lower edge, and all of its lip but the
  // band under the face: only what shows is drawn (the software rasteriser shades every pixel of
  // every layer; the HUD's cards are most of what it blends). Of the wide shadow, the lip and the
  // face, what the layers above cover whole is left out too.
  const bool opaque = opacity >= 0.999f;
  const ImVec4 underBody{a.x + r, a.y + 1, b.x - r, b.y - 1};
  const ImVec4 underFace{a.x + r, a.y + 1, b.x - r, b.y - lip - 1};
  const ImVec4 underBand{a.x + o + 1, a.y + o + 1, b.x - o - 1, a.y + o + band};
  // A soft shadow: a wide faint pass, then a tighter darker one.
  const engine::Color ink{0, 0, 0, 1};
  const float spread = drop * 0.35f;
  FillRounded(list, {a.x - spread, a.y + drop - spread}, {b.x + spread, b.y + drop + spread},
              ToImColor(ink, s.shadowAlpha * 0.45f * opacity), r + spread, ImDrawFlags_None,
              opaque ? &underBody : nullptr);
  const float hiddenDown = opaque ? h - r : 0;
  FillRounded(list, {a.x, a.y + hiddenDown}, {b.x, b.y + drop},
              ToImColor(ink, s.shadowAlpha * opacity), r,
              opaque ? ImDrawFlags_RoundCornersBottom : ImDrawFlags_None,
              opaque ? &underBody : nullptr);
  // The body: the darker lip under the face, the face, and its light band.
  const float lipFrom = opaque ? h - lip - r : 0;
  FillRounded(list, {a.x, a.y + lipFrom}, b, ToImColor(Darker(color, s.lipShade), alpha), r,
              opaque ? ImDrawFlags_RoundCornersBottom : ImDrawFlags_None,
              opaque ? &underFace : nullptr);
  FillRounded(list, a, {b.x, b.y - lip}, ToImColor(color, alpha), r, ImDrawFlags_None,
              opaque && banded ? &underBand : nullptr);
  if (banded)
    FillRounded(list, {a.x + o, a.y + o}, {b.x - o, a.y + o + band},
                ToImColor(TowardsWhite(color, s.highlight), alpha), std::max(0.0f, r - o),
                ImDrawFlags_RoundCornersTop);
  StrokeRounded(list, {a.x + o * 0.5f, a.y + o * 0.5f}, {b.x - o * 0.5f, b.y - o * 0.5f},
               ToImColor(edge, alpha), std::max(0.0f, r - o * 0.5f), 0, o);
}

void PaintChunkyDisc(ImDrawList& list, ImVec2 centre, float radius, engine::Color color,
                     float alpha, float unit) {
  const UiStyle& s = ChunkyStyle();
  if (radius <= 0) return;
  const int segments = CircleSegments(radius, 40);
  const float opacity = color.a * alpha;
  const float o = OutlineOf(unit, radius * 2);
  const float drop = std::min(s.shadow * unit, radius * 0.25f);
  const float lip = std::min(s.lip * unit, radius * 0.15f);
  FillCircle(list, {centre.x, centre.y + drop}, radius,
                       ToImColor({0, 0, 0, 1}, s.shadowAlpha * opacity), segments);
  FillCircle(list, {centre.x, centre.y + lip * 0.5f}, radius - lip * 0.5f,
                       ToImColor(Darker(color, s.lipShade), alpha), segments);
  FillCircle(list, {centre.x, centre.y - lip * 0.5f}, radius - lip * 0.5f,
                       ToImColor(color, alpha), segments);
  // The light cap: a smaller disc towards the top.
  FillCircle(list, {centre.x, centre.y - radius * 0.28f}, radius * 0.52f,
                       ToImColor(TowardsWhite(color, s.highlight), alpha * 0.8f), segments);
  StrokeCircle(list, centre, radius - o * 0.5f, ToImColor(Darker(color, s.outlineShade), alpha),
                 segments, o);
}

void PaintChunkyText(ImDrawList& list, ImFont* font, float size, ImVec2 at, engine::Color color,
                     float alpha, const char* begin, const char* end) {
  const UiStyle& s = ChunkyStyle();
  // The baked atlas draws the outline as one glyph each (its ink's opacity baked in); without it,
  // eight copies round the glyphs make it, the lower ones reaching further (a shadow).
  const engine::Color opaqueInk{s.textInk.r, s.textInk.g, s.textInk.b, 1};
  if (IsLightInk(color) && !PaintTextOutline(list, font, size, at,
                                             ToImColor(opaqueInk, alpha * color.a), s.textOutline,
                                             begin, end)) {
    const float d = std::max(1.0f, size * s.textOutline);
    const ImU32 ink = ToImColor(s.textInk, alpha * color.a);
    constexpr float kDirections[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                         {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& dir : kDirections) {
      const float down = dir[1] > 0 ? s.textOutlineDown : 1.0f;
      list.AddText(font, size, {at.x + dir[0] * d, at.y + dir[1] * d * down}, ink, begin, end);
    }
  }
  list.AddText(font, size, at, ToImColor(color, alpha), begin, end);
}

}  // namespace fairground::desktop
