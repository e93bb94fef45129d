// The UI painter's sprite picking against the real Game scene: every image that names a drawn
// icon gets one (a misspelt sprite would quietly fall back to a plain card), and the HUD's boxes
// carry the icons that say what they are.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <map>
#include <string>

#include "app/desktop/UiIcons.h"
#include "app/desktop/UiPainter.h"
#include "app/desktop/UiStyle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiTweens.h"
#include "tests/game/GameFixture.h"

namespace fairground::desktop {
namespace {

class UiPainterTest : public fairground::testing::GameFixture {};

// An ImGui context the size of the portrait display, its font atlas built; the caller destroys it.
ImGuiIO& PortraitImGui() {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // parallel tests must not share an ImGui settings file
  io.DisplaySize = {540, 960};
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  return io;
}

TEST_F(UiPainterTest, EveryIconTheSceneNamesIsDrawnAndTheHudBoxesCarryTheirs) {
  Boot();
  std::map<std::string, std::string> spriteOf;  // object name -> sprite
  engine().ForEachObject([&](engine::GameObject& o) {
    if (const auto* image = o.GetComponent<engine::Image>()) spriteOf[o.name()] = image->sprite;
  });
  ASSERT_FALSE(spriteOf.empty());

  ImGuiIO& io = PortraitImGui();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const auto& [object, sprite] : spriteOf) {
    if (ShapeOf(sprite) != SpriteShape::Icon) continue;
    SCOPED_TRACE(object + " (" + sprite + ")");
    const int before = list.VtxBuffer.Size;
    EXPECT_TRUE(PaintIcon(sprite, {10, 10}, {90, 90}, {0.5f, 0.6f, 0.7f, 1}, 1, 0.5f,
                          io.Fonts->Fonts[0], list));
    EXPECT_GT(list.VtxBuffer.Size, before);
  }
  ImGui::EndFrame();
  ImGui::DestroyContext();

  struct Case {
    const char* object;
    const char* sprite;
  };
  for (Case c : {Case{"Cash Icon", "icon_cash"}, Case{"Level Icon", "icon_level"},
                 Case{"Satisfaction Icon", "icon_smiley"}, Case{"Visitors Icon", "icon_visitors"},
                 Case{"Joystick Base", "joystick_base"}, Case{"Joystick Stick", "joystick_knob"},
                 Case{"Treasure Box Offer Icon", "icon_chest"}, Case{"Money Bag Offer Icon", "icon_bag"},
                 Case{"Fuel Filler Object", "icon_fuel"}}) {
    EXPECT_EQ(spriteOf[c.object], c.sprite) << c.object;
    EXPECT_EQ(ShapeOf(c.sprite), SpriteShape::Icon) << c.sprite;
  }
  // Cards and bars keep their shapes.
  EXPECT_EQ(ShapeOf("panel"), SpriteShape::Rounded);
  EXPECT_EQ(ShapeOf("bar_fill"), SpriteShape::Box);
  EXPECT_EQ(ShapeOf("close"), SpriteShape::Cross);
  EXPECT_EQ(ShapeOf("task_dot"), SpriteShape::Circle);
}

TEST_F(UiPainterTest, AClosedPanelShrunkToNothingOrWaitingOffScreenIsNotPainted) {
  Boot();
  ImGuiIO& io = PortraitImGui();
  UiPainter painter(io.Fonts->Fonts[0]);
  const Surface surface;  // 540 x 960, as the display
  auto paint = [&] {
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    painter.Paint(engine(), nullptr, surface, list);
    const std::pair drawn{painter.graphicsDrawn(), list.VtxBuffer.Size};
    ImGui::EndFrame();
    return drawn;
  };
  // The quit panel, its question and its two buttons with their labels: six graphics.
  std::vector<engine::GameObject*> panel;
  for (const char* name : {"Quit Panel", "Quit Panel Text", "Quit Yes Button", "Quit No Button"}) {
    panel.push_back(engine().Find(name));
    ASSERT_NE(panel.back(), nullptr) << name;
  }
  for (engine::GameObject* o : panel) ui::SetScale(o, 0);
  const auto [closed, closedVertices] = paint();
  for (engine::GameObject* o : panel) ui::SetScale(o, 1);
  const auto [open, openVertices] = paint();
  EXPECT_EQ(open, closed + 6);
  EXPECT_GT(openVertices, closedVertices);
  auto* rect = panel.front()->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  rect->anchoredPosition = {0, -3000};  // below the screen, shadows and all
  EXPECT_EQ(paint(), std::pair(closed, closedVertices));
  rect->anchoredPosition = {0, -700};  // its top edge shows at the bottom of the screen
  EXPECT_GT(paint().first, closed);
  ImGui::DestroyContext();
}

TEST(UiStyle, CirclesGetSegmentsByTheirSizeAndStayWithinAThirdOfAPixel) {
  int previous = 0;
  for (float radius : {0.1f, 2.0f, 8.0f, 15.0f, 30.0f, 60.0f, 120.0f, 400.0f}) {
    const int n = CircleSegments(radius, 40);
    EXPECT_GE(n, 8) << radius;
    EXPECT_LE(n, 40) << radius;
    EXPECT_GE(n, previous) << radius << ": larger circles never get fewer";
    previous = n;
    if (n < 40) {  // not held back by the cap: a chord strays at most a third of a pixel
      EXPECT_LE(radius * (1 - std::cos(3.14159265f / static_cast<float>(n))), 0.3001f) << radius;
    }
  }
  EXPECT_LT(CircleSegments(15, 40), 20) << "a task dot is not drawn as finely as the joystick";
  EXPECT_EQ(CircleSegments(400, 32), 32);
}

}  // namespace
}  // namespace fairground::desktop
