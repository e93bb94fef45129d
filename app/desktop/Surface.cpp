/*
 * Converts window points, y-up drawable pixels and ImGui coordinates into each other through
 * pixelRatio, and turns held keys into a walking direction.
 */
#include "app/desktop/Surface.h"

namespace fairground::desktop {

using engine::Vec2;

Vec2 Surface::pixelRatio() const {
  // A window without a size gives 1:1 instead of dividing by zero.
  if (windowSize.x <= 0 || windowSize.y <= 0) return {1, 1};
  return {drawableSize.x / windowSize.x, drawableSize.y / windowSize.y};
}

Vec2 Surface::WindowToUi(Vec2 p) const {
  const Vec2 r = pixelRatio();
  // Scaled before the flip: at ratio 2 and 1920 pixels high, y 60 becomes 1800.
  return {p.x * r.x, drawableSize.y - p.y * r.y};
}

Vec2 Surface::TouchToUi(Vec2 n) const {
  return WindowToUi({n.x * windowSize.x, n.y * windowSize.y});
}

Vec2 Surface::UiToImGui(Vec2 ui) const { return PixelsToImGui(ui); }

Vec2 Surface::PixelsToImGui(Vec2 pixels) const {
  const Vec2 r = pixelRatio();
  return {pixels.x / r.x, (drawableSize.y - pixels.y) / r.y};
}

Vec2 KeyAxes(bool left, bool right, bool up, bool down) {
  auto axis = [](bool negative, bool positive) {
    return static_cast<float>(positive) - static_cast<float>(negative);
  };
  return {axis(left, right), axis(down, up)};
}

}  // namespace fairground::desktop
