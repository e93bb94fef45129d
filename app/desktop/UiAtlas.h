// Pieces of the HUD's look baked once, at start-up, into ImGui's font atlas, so the painter draws
// them as a few textured quads instead of ImGui's tessellated, edge-smoothed shapes: the software
// rasteriser sets up every triangle on the main thread, and a rounded card took ~100 of them,
// a light text nine copies of every glyph.
//  - quarter discs at a ladder of radii, smoothed at their edge: a disc is four quads, a rounded
//    rectangle nine (corners, sides and middle), and they keep their smooth edges;
//  - the dark outline of light texts: each glyph's eight offset copies merged into one outline
//    glyph, so an outlined text is two quads a glyph.
// Everything shares the font texture, so it adds no draw calls. Without a baked atlas (tests, a
// font atlas built elsewhere) the same calls draw with ImGui's own shapes.
#pragma once

#include <imgui.h>

#include <vector>

#include "engine/core/Math.h"

namespace fairground::desktop {

class UiAtlas {
 public:
  // Bakes into `atlas` (which this builds) the discs and, for `textFont` (in the atlas), the
  // outline of its glyphs as the chunky style draws it. Lives as long as the atlas is used;
  // while it lives, the drawing calls below use it for lists drawn with this atlas.
  UiAtlas(ImFontAtlas& atlas, ImFont* textFont);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // The baked atlas `list` draws with, or null.
  static const UiAtlas* For(const ImDrawList& list);

  // The radii (atlas texels) of the baked quarter discs, smallest first.
  const std::vector<float>& discRadii() const { return radii_; }
  // How many outline glyphs were baked for the text font (each outline set counts them again).
  int outlineGlyphs() const;

 private:
  friend void FillRounded(ImDrawList&, ImVec2, ImVec2, ImU32, float, ImDrawFlags, const ImVec4*);
  friend void FillCircle(ImDrawList&, ImVec2, float, ImU32, int);
  friend void StrokeRounded(ImDrawList&, ImVec2, ImVec2, ImU32, float, ImDrawFlags, float);
  friend void StrokeCircle(ImDrawList&, ImVec2, float, ImU32, int, float);
  friend bool PaintTextOutline(ImDrawList&, ImFont*, float, ImVec2, ImU32, float, const char*,
                               const char*);

  // A quarter disc, or a quarter ring `thickness` texels wide inside its radius.
  struct Quarter {
    int rect = -1;    // custom rectangle in the atlas
    ImVec2 uv0, uv1;  // its texture coordinates
    float radius = 0;
    int thickness = 0;  // 0: the whole disc
    // Texture coordinates of a point `x`, `y` texels from the disc's centre (0 ..= radius + 1).
    ImVec2 Uv(float x, float y) const;
  };
  struct OutlineGlyph {
    int rect = -1;
    ImVec2 uv0, uv1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // font pixels from the pen, as ImFontGlyph counts
  };
  struct OutlineSet {
    float reach = 0;  // font pixels the outline reaches sideways and up (down reaches further)
    float pixelsPerTexel = 1;  // font pixels a texel of its glyphs spans
    std::vector<OutlineGlyph> byCodepoint;
  };

  // The smallest baked quarter at least this large (the largest if none is).
  const Quarter& QuarterFor(float radius) const;
  // The quarter ring of outer `radius` and `thickness` (ImGui units) within a third of a pixel,
  // or null when none is baked that large or that thick.
  const Quarter* RingFor(float radius, float thickness) const;
  // The outline set whose reach is nearest `reach` (font pixels).
  const OutlineSet& OutlineFor(float reach) const;

  ImFontAtlas* atlas_;
  ImFont* font_;
  std::vector<float> radii_;
  std::vector<Quarter> quarters_;
  std::vector<std::vector<Quarter>> rings_;  // by quarter, then thickness - 1
  std::vector<OutlineSet> outlines_;
};

// A filled rectangle a..b (ImGui coordinates) with rounded corners, as ImDrawList::AddRectFilled
// draws it (flags: which corners are rounded; none given: all of them). `covered` (x0, y0, x1,
// y1), if given, is a rectangle that opaque layers drawn later cover whole: what it hides of the
// shape's middle is not drawn (the software rasteriser shades every pixel of every layer).
void FillRounded(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding = 0,
                 ImDrawFlags flags = ImDrawFlags_None, const ImVec4* covered = nullptr);

// A filled disc, as ImDrawList::AddCircleFilled draws it with `segments` when nothing is baked.
void FillCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, int segments = 0);

// The outline of a rectangle, as ImDrawList::AddRect draws it (ImGui's own stroke for corners
// other than all, the top two or the bottom two, and for rings thicker or larger than the baked
// ones).
void StrokeRounded(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 colour, float rounding,
                   ImDrawFlags flags, float thickness);

// The outline of a circle, as ImDrawList::AddCircle draws it.
void StrokeCircle(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, int segments,
                  float thickness);

// The dark outline under one line of light text drawn at `at` with `font` at `size` (what
// ImDrawList::AddText would draw on top): `share` of the size, at least a pixel, reaching 1.6
// times as far down as sideways. False when nothing is baked for the font (then draw it yourself).
bool PaintTextOutline(ImDrawList& list, ImFont* font, float size, ImVec2 at, ImU32 ink, float share,
                      const char* begin, const char* end);

}  // namespace fairground::desktop
