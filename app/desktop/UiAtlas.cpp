#include "app/desktop/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "app/desktop/UiStyle.h"
#include "imgui_internal.h"

namespace fairground::desktop {

namespace {

const UiAtlas* g_baked = nullptr;

// Quarter discs from 1.5 texels up, each a sixth larger than the one before: a disc is drawn
// from the next one up, shrunk by at most that much, so its smoothed edge stays under a pixel
// wide and over five sixths of one. Larger discs than the last are drawn from it enlarged.
constexpr float kSmallestRadius = 1.5f, kRadiusStep = 1.17f, kLargestRadius = 160;
// Outline sets: the style's outline reach at the font's own size, then reaches for texts small
// enough that the outline's one-pixel minimum makes it relatively wider.
// Those small texts are drawn at a third of the font's size or less: their outlines are kept at
// half its resolution (a texel two font pixels), a quarter of the room.
constexpr float kOutlineSetStep = 1.3f;
constexpr int kOutlineSets = 3;
constexpr int kSubsamples = 8;
// Quarter rings for outlines: up to this radius, one a texel wider than the other up to the
// thickest (larger or thicker outlines are ImGui's own strokes).
constexpr float kRingLargest = 72;
constexpr int kRingThickest = 12;
// A ring is drawn from one of this many quarters from the one its radius needs, whichever
// comes nearest its thickness in whole texels.
constexpr int kRingChoices = 3;  // per texel side, for the discs' edge coverage

// The share of a texel centred at (x, y) that lies inside the circle of `radius` round (0, 0).
float DiscCoverage(float x, float y, float radius) {
  const float d = std::sqrt(x * x + y * y);
  if (d <= radius - 0.75f) return 1;
  if (d >= radius + 0.75f) return 0;
  int inside = 0;
  for (int j = 0; j < kSubsamples; ++j)
    for (int i = 0; i < kSubsamples; ++i) {
      const float sx = x - 0.5f + (static_cast<float>(i) + 0.5f) / kSubsamples;
      const float sy = y - 0.5f + (static_cast<float>(j) + 0.5f) / kSubsamples;
      if (sx * sx + sy * sy <= radius * radius) ++inside;
    }
  return static_cast<float>(inside) / (kSubsamples * kSubsamples);
}

// A glyph's bitmap as the first build of the atlas rasterised it, kept for the outline.
struct GlyphBitmap {
  unsigned codepoint;
  float x0, y0, x1, y1;      // font pixels
  int width, height;         // texels
  std::vector<float> alpha;  // 0..1, rows from the top
  // Bilinear sample at a point in font pixels from the glyph's top-left (0 outside it).
  float Sample(float px, float py) const {
    const float tx = px * static_cast<float>(width) / (x1 - x0) - 0.5f;
    const float ty = py * static_cast<float>(height) / (y1 - y0) - 0.5f;
    const int ix = static_cast<int>(std::floor(tx)), iy = static_cast<int>(std::floor(ty));
    const float fx = tx - static_cast<float>(ix), fy = ty - static_cast<float>(iy);
    auto at = [&](int x, int y) {
      return x < 0 || y < 0 || x >= width || y >= height
                 ? 0.0f
                 : alpha[static_cast<std::size_t>(y * width + x)];
    };
    return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
           (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
  }
};

std::vector<GlyphBitmap> CopyGlyphs(ImFontAtlas& atlas, const ImFont& font) {
  unsigned char* pixels = nullptr;
  int texWidth = 0, texHeight = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &texWidth, &texHeight);
  std::vector<GlyphBitmap> glyphs;
  if (!pixels) return glyphs;
  for (const ImFontGlyph& g : font.Glyphs) {
    if (!g.Visible || g.X1 <= g.X0 || g.Y1 <= g.Y0) continue;
    const int u0 = static_cast<int>(std::lround(g.U0 * static_cast<float>(texWidth)));
    const int v0 = static_cast<int>(std::lround(g.V0 * static_cast<float>(texHeight)));
    const int u1 = static_cast<int>(std::lround(g.U1 * static_cast<float>(texWidth)));
    const int v1 = static_cast<int>(std::lround(g.V1 * static_cast<float>(texHeight)));
    GlyphBitmap b{g.Codepoint, g.X0, g.Y0, g.X1, g.Y1, u1 - u0, v1 - v0, {}};
    if (b.width <= 0 || b.height <= 0) continue;
    b.alpha.resize(static_cast<std::size_t>(b.width * b.height));
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.alpha[static_cast<std::size_t>(y * b.width + x)] =
            static_cast<float>(pixels[(v0 + y) * texWidth + u0 + x]) / 255.0f;
    glyphs.push_back(std::move(b));
  }
  return glyphs;
}

// ImGui packs its custom rectangles edge to edge: each of ours gets a clear texel all round, so
// the filtering at its edges does not reach into its neighbour.
int AddPadded(ImFontAtlas& atlas, int width, int height) {
  return atlas.AddCustomRectRegular(width + 2, height + 2);
}

// The inside of a padded rectangle: where it starts in the texture and its texture coordinates.
struct Inside {
  int x, y, width, height;
  ImVec2 uv0, uv1;
};
Inside InsideOf(const ImFontAtlas& atlas, int rect) {
  const ImFontAtlasCustomRect& r = atlas.CustomRects[rect];
  Inside in{r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2, {}, {}};
  in.uv0 = {static_cast<float>(in.x) * atlas.TexUvScale.x, static_cast<float>(in.y) * atlas.TexUvScale.y};
  in.uv1 = {static_cast<float>(in.x + in.width) * atlas.TexUvScale.x,
            static_cast<float>(in.y + in.height) * atlas.TexUvScale.y};
  return in;
}

// The outline's padding round a glyph, font pixels: its reach and a texel for the filtering.
float PadSide(float reach) { return reach + 1; }
float PadDown(float reach) { return reach * ChunkyStyle().textOutlineDown + 1; }

}  // namespace

ImVec2 UiAtlas::Quarter::Uv(float x, float y) const {
  // Texel i of the rectangle is centred half a texel before i from the disc's centre, so the
  // centre itself lies on the edge between texels 0 and 1 (a mirror, for the filtering).
  const float w = static_cast<float>(static_cast<int>(std::ceil(radius)) + 2);
  return {uv0.x + (uv1.x - uv0.x) * (x + 1) / w, uv0.y + (uv1.y - uv0.y) * (y + 1) / w};
}

UiAtlas::UiAtlas(ImFontAtlas& atlas, ImFont* textFont) : atlas_(&atlas), font_(textFont) {
  const UiStyle& style = ChunkyStyle();
  std::vector<GlyphBitmap> glyphs;
  if (font_) {
    atlas.Build();
    glyphs = CopyGlyphs(atlas, *font_);
  }

  for (float r = kSmallestRadius; r < kLargestRadius * kRadiusStep; r *= kRadiusStep) {
    Quarter q;
    q.radius = r;
    const int side = static_cast<int>(std::ceil(r)) + 2;
    q.rect = AddPadded(atlas, side, side);
    quarters_.push_back(q);
    radii_.push_back(r);
    std::vector<Quarter> rings;
    for (int t = 1; r <= kRingLargest && t <= kRingThickest && t < r; ++t) {
      Quarter ring = q;
      ring.thickness = t;
      ring.rect = AddPadded(atlas, side, side);
      rings.push_back(ring);
    }
    rings_.push_back(std::move(rings));
  }
  const float fontSize = font_ ? font_->FontSize : 0;
  for (int k = 0; k < kOutlineSets && !glyphs.empty(); ++k) {
    OutlineSet set;
    set.reach = style.textOutline * fontSize * std::pow(kOutlineSetStep, static_cast<float>(k));
    set.pixelsPerTexel = k == 0 ? 1.0f : 2.0f;
    unsigned most = 0;
    for (const GlyphBitmap& g : glyphs) most = std::max(most, g.codepoint);
    set.byCodepoint.resize(most + 1);
    for (const GlyphBitmap& g : glyphs) {
      OutlineGlyph& o = set.byCodepoint[g.codepoint];
      o.x0 = g.x0 - PadSide(set.reach);
      o.y0 = g.y0 - PadSide(set.reach);
      const float k = set.pixelsPerTexel;
      const int width = static_cast<int>(std::ceil((g.x1 - g.x0 + 2 * PadSide(set.reach)) / k));
      const int height = static_cast<int>(
          std::ceil((g.y1 - g.y0 + PadSide(set.reach) + PadDown(set.reach)) / k));
      o.x1 = o.x0 + static_cast<float>(width) * k;
      o.y1 = o.y0 + static_cast<float>(height) * k;
      o.rect = AddPadded(atlas, width, height);
    }
    outlines_.push_back(std::move(set));
  }

  atlas.Build();
  unsigned char* pixels = nullptr;
  int texWidth = 0, texHeight = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &texWidth, &texHeight);
  auto texel = [&](const Inside& r, int x, int y) -> unsigned char& {
    return pixels[(r.y + y) * texWidth + r.x + x];
  };
  auto toByte = [](float v) {
    return static_cast<unsigned char>(std::lround(engine::Clamp01(v) * 255.0f));
  };

  auto bakeQuarter = [&](Quarter& q) {
    const Inside r = InsideOf(atlas, q.rect);
    q.uv0 = r.uv0;
    q.uv1 = r.uv1;
    const float inner = q.radius - static_cast<float>(q.thickness);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        const float cx = static_cast<float>(x) - 0.5f, cy = static_cast<float>(y) - 0.5f;
        const float hole = q.thickness > 0 ? DiscCoverage(cx, cy, inner) : 0;
        texel(r, x, y) = toByte(DiscCoverage(cx, cy, q.radius) - hole);
      }
  };
  for (Quarter& q : quarters_) bakeQuarter(q);
  for (std::vector<Quarter>& rings : rings_)
    for (Quarter& q : rings) bakeQuarter(q);

  // Each outline texel: the eight offset copies of the glyph, each in the ink's own opacity,
  // laid over each other as the blending would lay them.
  const float inkOpacity = style.textInk.a;
  for (OutlineSet& set : outlines_)
    for (const GlyphBitmap& g : glyphs) {
      OutlineGlyph& o = set.byCodepoint[g.codepoint];
      const Inside r = InsideOf(atlas, o.rect);
      o.uv0 = r.uv0;
      o.uv1 = r.uv1;
      // A texel of two font pixels averages the four it covers.
      const float k = set.pixelsPerTexel;
      const int n = k > 1 ? 2 : 1;
      auto ink = [&](float px, float py) {
        float clear = 1;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const float down = dy > 0 ? style.textOutlineDown : 1.0f;
            clear *= 1 - inkOpacity * g.Sample(px - static_cast<float>(dx) * set.reach,
                                               py - static_cast<float>(dy) * set.reach * down);
          }
        return 1 - clear;
      };
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
          float sum = 0;
          for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
              // Font pixels from the glyph's own top-left.
              sum += ink(o.x0 - g.x0 + (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n)) * k,
                         o.y0 - g.y0 + (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n)) * k);
          texel(r, x, y) = toByte(sum / static_cast<float>(n * n));
        }
    }
  // The backend uploads the colour form; it is made from the alpha now that it is complete.
  atlas.GetTexDataAsRGBA32(&pixels, &texWidth, &texHeight);
  g_baked = this;
}

UiAtlas::~UiAtlas() {
  if (g_baked == this) g_baked = nullptr;
}

const UiAtlas* UiAtlas::For(const ImDrawList& list) {
  if (!g_baked || !list._Data || !list._Data->Font) return nullptr;
  return list._Data->Font->ContainerAtlas == g_baked->atlas_ ? g_baked : nullptr;
}

int UiAtlas::outlineGlyphs() const {
  int n = 0;
  for (const OutlineSet& set : outlines_)
    for (const OutlineGlyph& g : set.byCodepoint) n += g.rect >= 0 ? 1 : 0;
  return n;
}

const UiAtlas::Quarter& UiAtlas::QuarterFor(float radius) const {
  for (const Quarter& q : quarters_)
    if (q.radius >= radius) return q;
  return quarters_.back();
}

const UiAtlas::Quarter* UiAtlas::RingFor(float radius, float thickness) const {
  std::size_t first = 0;
  while (first + 1 < quarters_.size() && quarters_[first].radius < radius) ++first;
  const Quarter* best = nullptr;
  float bestError = 0;
  for (std::size_t i = first; i < first + kRingChoices && i < rings_.size(); ++i) {
    if (quarters_[i].radius < radius) break;
    const float scale = radius / quarters_[i].radius;
    const int t = static_cast<int>(std::lround(thickness / scale));
    if (t < 1 || t > static_cast<int>(rings_[i].size())) continue;
    const float error = std::fabs(static_cast<float>(t) * scale - thickness);
    if (!best || error < bestError) {
      best = &rings_[i][static_cast<std::size_t>(t - 1)];
      bestError = error;
    }
  }
  return best;
}

const UiAtlas::OutlineSet& UiAtlas::OutlineFor(float reach) const {
  const OutlineSet* best = &outlines_.front();
  for (const OutlineSet& set : outlines_)
    if (std::fabs(std::log(set.reach / reach)) < std::fabs(std::log(best->reach / reach)))
      best = &set;
  return *best;
}

namespace {

// One quarter of a rounded shape: the corner at `centre`, reaching `r` towards (sx, sy) (each
// -1 or 1), from the quarter disc `q` drawn `scale` ImGui units a texel.
template <class Quarter>
void Corner(ImDrawList& list, const Quarter& q, ImVec2 centre, float sx, float sy, float scale,
            ImU32 colour) {
  const float reach = (q.radius + 1) * scale;
  list.PrimRectUV(centre, {centre.x + sx * reach, centre.y + sy * reach}, q.Uv(0, 0),
                  q.Uv(q.radius + 1, q.radius + 1), colour);
}

}  // namespace

void FillRounded(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding,
                 ImDrawFlags flags, const ImVec4* covered) {
  const UiAtlas* baked = UiAtlas::For(list);
  if ((colour & IM_COL32_A_MASK) == 0 || b.x <= a.x || b.y <= a.y) return;
  const ImDrawFlags corners = flags & ImDrawFlags_RoundCornersMask_;
  const bool all = corners == 0 || corners == ImDrawFlags_RoundCornersAll;
  const bool top = all || corners == ImDrawFlags_RoundCornersTop;
  const bool bottom = all || corners == ImDrawFlags_RoundCornersBottom;
  // ImGui's own limit: a rounded end takes at most half the side, less a pixel.
  const float r = std::min({rounding, (b.x - a.x) * 0.5f - 1, (b.y - a.y) * (all ? 0.5f : 1.0f) - 1});
  if (!baked || !(top || bottom) || r < 0.5f) {
    list.AddRectFilled(a, b, colour, rounding, flags);
    return;
  }
  const UiAtlas::Quarter& q = baked->QuarterFor(r);
  const float scale = r / q.radius;
  const float edge = scale;  // the smoothing margin outside the shape: one texel
  const ImVec2 white = list._Data->TexUvWhitePixel;
  struct Piece {
    ImVec2 a, b, uvA, uvB;
  };
  Piece pieces[10];
  int n = 0;
  auto add = [&](ImVec2 pa, ImVec2 pb, ImVec2 uvA, ImVec2 uvB) { pieces[n++] = {pa, pb, uvA, uvB}; };
  // The middle column between the corners' columns: what a covering layer hides of it is left
  // out (a rounded end's straight edge too, when hidden whole).
  const float left = a.x + r, right = b.x - r;
  const bool hides = covered && covered->x <= left && covered->z >= right;
  auto hidden = [&](float y0, float y1) {
    return hides && covered->y <= std::min(y0, y1) && covered->w >= std::max(y0, y1);
  };
  // A square end is not smoothed (it lies on another layer of the card).
  const float yTop = top ? a.y + r : a.y, yBottom = bottom ? b.y - r : b.y;
  if (!hides) {
    add({left, yTop}, {right, yBottom}, white, white);
  } else {
    if (covered->y > yTop) add({left, yTop}, {right, std::min(yBottom, covered->y)}, white, white);
    if (covered->w < yBottom) add({left, std::max(yTop, covered->w)}, {right, yBottom}, white, white);
  }
  // The two sides.
  add({a.x - edge, yTop}, {left, yBottom}, q.Uv(q.radius + 1, 0), q.Uv(0, 0));
  add({b.x + edge, yTop}, {right, yBottom}, q.Uv(q.radius + 1, 0), q.Uv(0, 0));
  list.PrimReserve(6 * (n + (top ? 3 : 0) + (bottom ? 3 : 0)), 4 * (n + (top ? 3 : 0) + (bottom ? 3 : 0)));
  for (int i = 0; i < n; ++i) list.PrimRectUV(pieces[i].a, pieces[i].b, pieces[i].uvA, pieces[i].uvB, colour);
  int unused = 0;
  for (const auto& [rounded, y, sy] : {std::tuple{top, a.y + r, -1.0f},
                                       std::tuple{bottom, b.y - r, 1.0f}}) {
    if (!rounded) continue;
    Corner(list, q, {left, y}, -1, sy, scale, colour);
    Corner(list, q, {right, y}, 1, sy, scale, colour);
    // The straight edge between the corners.
    if (hidden(y, y + sy * (r + edge))) {
      ++unused;
      continue;
    }
    list.PrimRectUV({left, y}, {right, y + sy * (r + edge)}, q.Uv(0, 0), q.Uv(0, q.radius + 1),
                    colour);
  }
  if (unused > 0) list.PrimUnreserve(6 * unused, 4 * unused);
}

void FillCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, int segments) {
  const UiAtlas* baked = UiAtlas::For(list);
  if ((colour & IM_COL32_A_MASK) == 0 || radius <= 0) return;
  if (!baked) {
    list.AddCircleFilled(centre, radius, colour, segments);
    return;
  }
  const UiAtlas::Quarter& q = baked->QuarterFor(radius);
  const float scale = radius / q.radius;
  list.PrimReserve(4 * 6, 4 * 4);
  for (float sy : {-1.0f, 1.0f})
    for (float sx : {-1.0f, 1.0f}) Corner(list, q, centre, sx, sy, scale, colour);
}

void StrokeRounded(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding,
                   ImDrawFlags flags, float thickness) {
  const UiAtlas* baked = UiAtlas::For(list);
  if ((colour & IM_COL32_A_MASK) == 0) return;
  const ImDrawFlags corners = flags & ImDrawFlags_RoundCornersMask_;
  const bool all = corners == 0 || corners == ImDrawFlags_RoundCornersAll;
  const bool top = all || corners == ImDrawFlags_RoundCornersTop;
  const bool bottom = all || corners == ImDrawFlags_RoundCornersBottom;
  // ImGui strokes the path half a pixel inside the rectangle, with its own limit on the rounding.
  const ImVec2 p{a.x + 0.5f, a.y + 0.5f}, q{b.x - 0.5f, b.y - 0.5f};
  const float r =
      std::min({rounding, (q.x - p.x) * 0.5f - 1, (q.y - p.y) * (all ? 0.5f : 1.0f) - 1});
  const float outer = r + thickness * 0.5f;
  const UiAtlas::Quarter* ring = baked && (top || bottom) && r >= 0.5f && thickness > 0
                                     ? baked->RingFor(outer, thickness)
                                     : nullptr;
  if (!ring) {
    list.AddRect(a, b, colour, rounding, flags, thickness);
    return;
  }
  const float scale = outer / ring->radius, edge = scale;
  const ImVec2 lo{p.x - thickness * 0.5f, p.y - thickness * 0.5f};
  const ImVec2 hi{q.x + thickness * 0.5f, q.y + thickness * 0.5f};
  // The sides reach in only as far as the ring does, plus a texel.
  const float hole = std::max(0.0f, ring->radius - static_cast<float>(ring->thickness) - 1);
  const float reach = outer - hole * scale;
  const float far = ring->radius + 1;
  const int quads = (top ? 3 : 1) + (bottom ? 3 : 1) + 2;
  list.PrimReserve(quads * 6, quads * 4);
  // Each end: two corners and the edge between them when round, else one straight edge across
  // (its ends square and unsmoothed: they lie on the sides' own edges).
  for (const auto& [round, y, sy] : {std::tuple{top, lo.y, -1.0f}, std::tuple{bottom, hi.y, 1.0f}}) {
    const float inward = -sy;
    if (round) {
      const float cy = y + inward * outer;
      Corner(list, *ring, {lo.x + outer, cy}, -1, sy, scale, colour);
      Corner(list, *ring, {hi.x - outer, cy}, 1, sy, scale, colour);
      list.PrimRectUV({lo.x + outer, y + sy * edge}, {hi.x - outer, y + inward * reach},
                      ring->Uv(0, far), ring->Uv(0, hole), colour);
    } else {
      list.PrimRectUV({lo.x, y + sy * edge}, {hi.x, y + inward * reach}, ring->Uv(0, far),
                      ring->Uv(0, hole), colour);
    }
  }
  const float sideTop = top ? lo.y + outer : lo.y + reach;
  const float sideBottom = bottom ? hi.y - outer : hi.y - reach;
  list.PrimRectUV({lo.x - edge, sideTop}, {lo.x + reach, sideBottom}, ring->Uv(far, 0),
                  ring->Uv(hole, 0), colour);
  list.PrimRectUV({hi.x + edge, sideTop}, {hi.x - reach, sideBottom}, ring->Uv(far, 0),
                  ring->Uv(hole, 0), colour);
}

void StrokeCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, int segments,
                  float thickness) {
  const UiAtlas* baked = UiAtlas::For(list);
  if ((colour & IM_COL32_A_MASK) == 0 || radius <= 0) return;
  // ImGui strokes the circle half a pixel inside its radius.
  const float outer = radius - 0.5f + thickness * 0.5f;
  const UiAtlas::Quarter* ring =
      baked && thickness > 0 && outer > thickness ? baked->RingFor(outer, thickness) : nullptr;
  if (!ring) {
    list.AddCircle(centre, radius, colour, segments, thickness);
    return;
  }
  const float scale = outer / ring->radius;
  list.PrimReserve(4 * 6, 4 * 4);
  for (float sy : {-1.0f, 1.0f})
    for (float sx : {-1.0f, 1.0f}) Corner(list, *ring, centre, sx, sy, scale, colour);
}

bool PaintTextOutline(ImDrawList& list, ImFont* font, float size, ImVec2 at, ImU32 ink,
                      float share, const char* begin, const char* end) {
  const UiAtlas* baked = UiAtlas::For(list);
  if (!baked || !font || font != baked->font_ || baked->outlines_.empty() || size <= 0)
    return false;
  const float scale = size / font->FontSize;
  // The reach in screen pixels, then in the font's own pixels.
  const float reach = std::max(1.0f, size * share) / scale;
  const UiAtlas::OutlineSet& set = baked->OutlineFor(reach);
  // As ImFont::RenderText lays the glyphs: from the floored pen, advancing unrounded.
  float x = std::floor(at.x);
  const float y = std::floor(at.y);
  const char* s = begin;
  while (s < end) {
    unsigned int c = static_cast<unsigned char>(*s);
    if (c < 0x80) ++s;
    else s += ImTextCharFromUtf8(&c, s, end);
    if (c == 0) break;
    if (c == '\r' || c == '\n') continue;
    const ImFontGlyph* glyph = font->FindGlyph(static_cast<ImWchar>(c));
    if (!glyph) continue;
    if (glyph->Visible && glyph->Codepoint < set.byCodepoint.size()) {
      const UiAtlas::OutlineGlyph& o = set.byCodepoint[glyph->Codepoint];
      if (o.rect >= 0) {
        list.PrimReserve(6, 4);
        list.PrimRectUV({x + o.x0 * scale, y + o.y0 * scale}, {x + o.x1 * scale, y + o.y1 * scale},
                        o.uv0, o.uv1, ink);
      }
    }
    x += glyph->AdvanceX * scale;
  }
  return true;
}

}  // namespace fairground::desktop
