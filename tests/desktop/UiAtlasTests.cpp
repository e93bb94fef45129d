// The baked HUD shapes against ImGui's own: each is drawn both ways, the two draw lists are
// rasterised here on the CPU (pixel centres, the atlas sampled bilinearly, blended as GL blends
// them), and the pictures must match but for the smoothing of their edges, with far fewer
// triangles. A wrong texel, a mirrored corner or an outline a pixel off shows as a difference.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/UiAtlas.h"
#include "app/desktop/UiStyle.h"

namespace fairground::desktop {
namespace {

constexpr int kSide = 200;  // the canvas the cases draw on, pixels

// Coverage (0..1) of what `list` draws, one colour assumed, over a kSide square; `shaded` counts
// the pixels each triangle shades (blends), as the rasteriser's threads would.
std::vector<float> Rasterise(const ImDrawList& list, const ImFontAtlas& atlas, long* shaded) {
  *shaded = 0;
  std::vector<float> out(kSide * kSide, 0.0f);
  const unsigned char* rgba = reinterpret_cast<const unsigned char*>(atlas.TexPixelsRGBA32);
  const int tw = atlas.TexWidth, th = atlas.TexHeight;
  auto alphaAt = [&](int x, int y) {
    x = std::clamp(x, 0, tw - 1);
    y = std::clamp(y, 0, th - 1);
    return static_cast<float>(rgba[(y * tw + x) * 4 + 3]) / 255.0f;
  };
  auto sample = [&](ImVec2 uv) {
    const float x = uv.x * static_cast<float>(tw) - 0.5f, y = uv.y * static_cast<float>(th) - 0.5f;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    return (alphaAt(ix, iy) * (1 - fx) + alphaAt(ix + 1, iy) * fx) * (1 - fy) +
           (alphaAt(ix, iy + 1) * (1 - fx) + alphaAt(ix + 1, iy + 1) * fx) * fy;
  };
  for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
    const ImDrawVert& a = list.VtxBuffer[list.IdxBuffer[i]];
    const ImDrawVert& b = list.VtxBuffer[list.IdxBuffer[i + 1]];
    const ImDrawVert& c = list.VtxBuffer[list.IdxBuffer[i + 2]];
    const float area = (b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                       (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x);
    if (std::fabs(area) < 1e-9f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.pos.x, b.pos.x, c.pos.x}))));
    const int x1 = std::min(kSide - 1, static_cast<int>(std::ceil(std::max({a.pos.x, b.pos.x, c.pos.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.pos.y, b.pos.y, c.pos.y}))));
    const int y1 = std::min(kSide - 1, static_cast<int>(std::ceil(std::max({a.pos.y, b.pos.y, c.pos.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Off the exact centre, so no pixel lies on an edge shared by two triangles.
        const float px = static_cast<float>(x) + 0.5f + 1.3e-4f;
        const float py = static_cast<float>(y) + 0.5f + 2.7e-4f;
        const float wa = ((b.pos.x - px) * (c.pos.y - py) - (b.pos.y - py) * (c.pos.x - px)) / area;
        const float wb = ((c.pos.x - px) * (a.pos.y - py) - (c.pos.y - py) * (a.pos.x - px)) / area;
        const float wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const ImVec2 uv{wa * a.uv.x + wb * b.uv.x + wc * c.uv.x, wa * a.uv.y + wb * b.uv.y + wc * c.uv.y};
        const float alpha = (wa * static_cast<float>(a.col >> IM_COL32_A_SHIFT) +
                             wb * static_cast<float>(b.col >> IM_COL32_A_SHIFT) +
                             wc * static_cast<float>(c.col >> IM_COL32_A_SHIFT)) / 255.0f;
        ++*shaded;
        float& d = out[static_cast<std::size_t>(y * kSide + x)];
        const float s = alpha * sample(uv);
        d = s + d * (1 - s);
      }
  }
  return out;
}

class UiAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // parallel tests must not share an ImGui settings file
    io.DisplaySize = {kSide, kSide};
    const char* bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(bold)) {
      font_ = io.Fonts->AddFontFromFileTTF(bold, 56);
    } else {
      ImFontConfig config;
      config.SizePixels = 56;
      font_ = io.Fonts->AddFontDefault(&config);
    }
    atlas_ = std::make_unique<UiAtlas>(*io.Fonts, font_);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::EndFrame();
    atlas_.reset();
    ImGui::DestroyContext();
  }
  // A fresh list drawn with the context's atlas, as the painter's lists are.
  ImDrawList& Fresh(bool foreground) {
    ImDrawList& list = foreground ? *ImGui::GetForegroundDrawList() : *ImGui::GetBackgroundDrawList();
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRectFullScreen();
    return list;
  }

  ImFont* font_ = nullptr;
  std::unique_ptr<UiAtlas> atlas_;
};

TEST_F(UiAtlasTest, BakedShapesAndTextOutlinesLookLikeImGuisOwnWithFewerTriangles) {
  ASSERT_NE(UiAtlas::For(*ImGui::GetBackgroundDrawList()), nullptr);
  const ImU32 ink = IM_COL32(255, 255, 255, 255);
  const ImU32 inkOfText = IM_COL32(255, 255, 255, 217);  // the style's 0.85 a copy
  const char* line = "Upgrade Deli 45,000";
  const float share = ChunkyStyle().textOutline;
  auto eightCopies = [&](float size) {
    return [=, this](ImDrawList& l) {
      const float d = std::max(1.0f, size * share);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx || dy)
            l.AddText(font_, size,
                      {10 + static_cast<float>(dx) * d,
                       60 + static_cast<float>(dy) * d * (dy > 0 ? ChunkyStyle().textOutlineDown : 1)},
                      inkOfText, line);
    };
  };
  auto outline = [&](float size) {
    return [=, this](ImDrawList& l) {
      EXPECT_TRUE(PaintTextOutline(l, font_, size, {10, 60}, ink, share, line, line + strlen(line)));
    };
  };
  struct Case {
    std::string what;
    std::function<void(ImDrawList&)> ours, imguis;
    float edge;  // pixels of edge where the smoothing may differ
    bool fewerPixels = false;  // ours shades fewer pixels than ImGui's
  };
  const ImVec4 cover{30, 35, 150, 80};  // an opaque layer over the middle of the card below
  auto coverIt = [&](ImDrawList& l) { l.AddRectFilled({cover.x, cover.y}, {cover.z, cover.w}, ink); };
  const Case cases[] = {
      {"card", [&](ImDrawList& l) { FillRounded(l, {20.3f, 20.6f}, {160.5f, 90.2f}, ink, 18); },
       [&](ImDrawList& l) { l.AddRectFilled({20.3f, 20.6f}, {160.5f, 90.2f}, ink, 18); }, 420},
      {"card under an opaque layer",
       [&](ImDrawList& l) {
         FillRounded(l, {20.3f, 20.6f}, {160.5f, 90.2f}, ink, 18, ImDrawFlags_None, &cover);
         coverIt(l);
       },
       [&](ImDrawList& l) {
         l.AddRectFilled({20.3f, 20.6f}, {160.5f, 90.2f}, ink, 18);
         coverIt(l);
       },
       420, true},
      {"card rounded on top",
       [&](ImDrawList& l) { FillRounded(l, {30, 40}, {170, 70}, ink, 12, ImDrawFlags_RoundCornersTop); },
       [&](ImDrawList& l) { l.AddRectFilled({30, 40}, {170, 70}, ink, 12, ImDrawFlags_RoundCornersTop); },
       340},
      {"lip rounded below",
       [&](ImDrawList& l) { FillRounded(l, {30, 40}, {170, 70}, ink, 25, ImDrawFlags_RoundCornersBottom); },
       [&](ImDrawList& l) { l.AddRectFilled({30, 40}, {170, 70}, ink, 25, ImDrawFlags_RoundCornersBottom); },
       340},
      {"round too big for the card", [&](ImDrawList& l) { FillRounded(l, {50, 50}, {90, 70}, ink, 40); },
       [&](ImDrawList& l) { l.AddRectFilled({50, 50}, {90, 70}, ink, 40); }, 120},
      {"dot", [&](ImDrawList& l) { FillCircle(l, {40.4f, 40.7f}, 4.2f, ink, 12); },
       [&](ImDrawList& l) { l.AddCircleFilled({40.4f, 40.7f}, 4.2f, ink, 12); }, 27},
      {"disc", [&](ImDrawList& l) { FillCircle(l, {100, 100}, 63.3f, ink, 40); },
       [&](ImDrawList& l) { l.AddCircleFilled({100, 100}, 63.3f, ink, 40); }, 400},
      {"disc larger than the atlas's", [&](ImDrawList& l) { FillCircle(l, {-130, 100}, 240, ink, 64); },
       [&](ImDrawList& l) { l.AddCircleFilled({-130, 100}, 240, ink, 0); },
       // 220 pixels of edge, blurred over 1.4 pixels (the largest quarter enlarged)
       440},
      {"card outline",
       [&](ImDrawList& l) { StrokeRounded(l, {20.5f, 30.2f}, {180.1f, 110.7f}, ink, 16, 0, 4.3f); },
       [&](ImDrawList& l) { l.AddRect({20.5f, 30.2f}, {180.1f, 110.7f}, ink, 16, 0, 4.3f); }, 960},
      {"outline rounded on top",
       [&](ImDrawList& l) {
         StrokeRounded(l, {40.2f, 50.7f}, {120.6f, 150.1f}, ink, 22, ImDrawFlags_RoundCornersTop, 3.4f);
       },
       [&](ImDrawList& l) {
         l.AddRect({40.2f, 50.7f}, {120.6f, 150.1f}, ink, 22, ImDrawFlags_RoundCornersTop, 3.4f);
       },
       720},
      {"ring", [&](ImDrawList& l) { StrokeCircle(l, {100, 100}, 47.5f, ink, 40, 6.2f); },
       [&](ImDrawList& l) { l.AddCircle({100, 100}, 47.5f, ink, 40, 6.2f); }, 600},
      {"thin ring", [&](ImDrawList& l) { StrokeCircle(l, {50, 50}, 9, ink, 20, 1.6f); },
       [&](ImDrawList& l) { l.AddCircle({50, 50}, 9, ink, 20, 1.6f); }, 110},
      // Seventeen glyphs, each about five of its sizes round: ImGui's copies are each resampled
      // from the font's raster at their offset, the baked outline once, so their edges differ
      // more than a shape's.
      {"outline of a large text", outline(40), eightCopies(40), 85 * 40},
      {"outline of a HUD text", outline(22), eightCopies(22), 85 * 22},
      {"outline of a small text", outline(13), eightCopies(13), 85 * 13},
  };
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImDrawList& ours = Fresh(false);
    c.ours(ours);
    ImDrawList& imguis = Fresh(true);
    c.imguis(imguis);
    long oursShaded = 0, imguisShaded = 0;
    const std::vector<float> a = Rasterise(ours, atlas, &oursShaded);
    const std::vector<float> b = Rasterise(imguis, atlas, &imguisShaded);
    if (c.fewerPixels) {
      EXPECT_LT(oursShaded * 10, imguisShaded * 8) << oursShaded << " against " << imguisShaded;
    }
    double differs = 0, area = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      differs += std::fabs(a[i] - b[i]);
      area += b[i];
    }
    EXPECT_GT(area, 20.0);
    // On average a third of a pixel's coverage along each edge pixel, at most.
    EXPECT_LE(differs, 0.33 * c.edge) << "differs by " << differs << " pixels of " << area;
    EXPECT_LT(ours.IdxBuffer.Size * 2, imguis.IdxBuffer.Size)
        << "triangles: " << ours.IdxBuffer.Size / 3 << " against " << imguis.IdxBuffer.Size / 3;
  }
}

TEST_F(UiAtlasTest, WithoutTheBakedAtlasTheCallsDrawImGuisShapes) {
  atlas_.reset();
  ImDrawList& list = Fresh(false);
  EXPECT_EQ(UiAtlas::For(list), nullptr);
  FillRounded(list, {10, 10}, {80, 50}, IM_COL32_WHITE, 12);
  const int afterCard = list.IdxBuffer.Size;
  list.AddRectFilled({10, 10}, {80, 50}, IM_COL32_WHITE, 12);
  EXPECT_EQ(list.IdxBuffer.Size, afterCard * 2) << "the same shape as ImGui's";
  EXPECT_FALSE(PaintTextOutline(list, font_, 20, {0, 0}, IM_COL32_WHITE, 0.05f, "a", "a" + 1));
}

}  // namespace
}  // namespace fairground::desktop
