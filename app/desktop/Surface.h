// The window's geometry as the game's input and UI see it. SDL counts window points from the
// top-left; the drawable (GL pixels) can be larger on high-DPI screens; the game counts pixels
// from the bottom-left with y up, and its UI sees the drawable's pixels. The UI scale makes the
// HUD larger or smaller than the canvases' own fit; the canvases apply it (UiRegistry), so the
// pointer keeps to real pixels.
#pragma once

#include "engine/core/Math.h"

namespace fairground::desktop {

struct Surface {
  engine::Vec2 windowSize{540, 960};    // SDL window points
  engine::Vec2 drawableSize{540, 960};  // GL pixels
  float uiScale = 1;

  // Drawable pixels per window point (2 on a typical high-DPI laptop).
  engine::Vec2 pixelRatio() const;
  // The screen the canvases and the pointer router are told about.
  engine::Vec2 uiScreenSize() const { return drawableSize; }
  float SafeUiScale() const { return uiScale > 0.05f ? uiScale : 0.05f; }

  // A window point (top-left origin) as a UI screen position (bottom-left origin, y up).
  engine::Vec2 WindowToUi(engine::Vec2 windowPoint) const;
  // SDL touch coordinates (0..1 of the window, from the top-left) as a UI screen position.
  engine::Vec2 TouchToUi(engine::Vec2 normalized) const;
  // UI screen pixels to ImGui's coordinates (window points from the top-left).
  engine::Vec2 UiToImGui(engine::Vec2 ui) const;
  // Drawable pixels from the bottom-left (camera screen points) to ImGui's coordinates.
  engine::Vec2 PixelsToImGui(engine::Vec2 pixels) const;
};

// Keyboard walking: each pair of opposite keys gives -1, 0 or 1 (both held cancel out).
engine::Vec2 KeyAxes(bool left, bool right, bool up, bool down);

}  // namespace fairground::desktop
