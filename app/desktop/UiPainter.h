// Draws the game's retained widgets with Dear ImGui's draw lists: screen canvases (HUD, panels,
// loading screen) scaled from their portrait reference to the window, and world canvases
// (progress bars, price tags over the park) as cards that face the camera at their object.
// Sprites are drawn as shapes picked by sprite name, in the chunky look of UiStyle (every card,
// button and panel), or as the vector icons of UiIcons; texts use the bold HUD font.
#pragma once

#include <imgui.h>

#include <vector>

#include "app/desktop/PictureTextures.h"
#include "app/desktop/Surface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldCanvasView.h"

namespace engine {
class Camera;
class Engine;
class Image;
class Text;
}  // namespace engine

namespace fairground::desktop {

// How a sprite name is drawn.
enum class SpriteShape { Box, Rounded, Circle, Ring, Cross, Icon };
SpriteShape ShapeOf(const std::string& sprite);

class UiPainter {
 public:
  // `font` is the HUD font in ImGui's atlas (any size: texts scale it).
  // `pictures` (may be null) uploads the images' downloaded pictures; without it they show as
  // their sprite.
  explicit UiPainter(ImFont* font, PictureTextures* pictures = nullptr)
      : font_(font), pictures_(pictures) {}

  // Every active canvas of the engine, bottom first. O(graphics).
  void Paint(engine::Engine& engine, const engine::Camera* camera, const Surface& surface,
             ImDrawList& list);

  // World canvases to draw at the given places instead of over their objects (the game's cost
  // labels, kept on screen and off the avatar); kept until replaced.
  void SetPlacedWorldCanvases(std::vector<engine::PlacedWorldCanvas> placed) {
    placed_ = std::move(placed);
  }

  int graphicsDrawn() const { return drawn_; }

 private:
  // Canvas units to ImGui coordinates: x grows right, y is flipped (ImGui counts from the top).
  struct CanvasToScreen {
    ImVec2 origin;  // where canvas (0, 0) lands
    float scale;    // ImGui units per canvas unit
    ImVec2 Map(engine::Vec2 p) const { return {origin.x + p.x * scale, origin.y - p.y * scale}; }
  };

  void PaintCanvas(const engine::Canvas& canvas, engine::Vec2 canvasSize, const CanvasToScreen& map,
                   ImDrawList& list);
  void PaintImage(const engine::Image& image, const engine::GraphicPlacement& g,
                  const CanvasToScreen& map, ImDrawList& list);
  template <class At>
  void PaintPicture(const engine::Image& image, engine::Rect r, const At& at, ImU32 tint,
                    ImDrawList& list);
  void PaintText(const engine::Text& text, const engine::GraphicPlacement& g,
                 const CanvasToScreen& map, ImDrawList& list);

  ImFont* font_;
  PictureTextures* pictures_;
  std::vector<engine::GraphicPlacement> scratch_;
  std::vector<engine::PlacedWorldCanvas> placed_;
  struct WorldEntry {
    const engine::Canvas* canvas;
    engine::WorldCanvasView view;
  };
  std::vector<WorldEntry> world_;
  int drawn_ = 0;
};

}  // namespace fairground::desktop
