// Where a world canvas shows on a camera's screen: a card that faces the camera at its
// transform's position, as large as its size in the world at that distance (one canvas unit is
// one local unit of its transform). The front end draws world canvases this way, and the game
// places its labels over the park with the same figures.
#pragma once

#include <optional>

#include "engine/ui/UiGeometry.h"

namespace engine {

class Camera;
class Canvas;

struct WorldCanvasView {
  Rect pixels;              // the canvas rectangle in screen pixels, from the bottom-left
  float pixelsPerUnit = 1;  // screen pixels per canvas unit
  float depth = 0;          // distance in front of the camera
};

// None when the canvas's position lies outside the camera's near..far range. O(transform depth).
std::optional<WorldCanvasView> ViewOnScreen(const Camera& camera, const Canvas& canvas);

// A world canvas and where it is drawn, when something other than ViewOnScreen placed it (or
// that it is not drawn at all).
struct PlacedWorldCanvas {
  const Canvas* canvas = nullptr;
  WorldCanvasView view;
  bool shown = true;
};

}  // namespace engine
