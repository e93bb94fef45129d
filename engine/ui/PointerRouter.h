// Routes touches and mouse presses to widgets. The app's input layer (or the headless runner)
// owns one and feeds it pointer events; each press goes to the topmost graphic that catches
// touches under it, and from there to the nearest PointerHandler on that object or an ancestor.
//
// Screen positions are pixels from the bottom-left corner, y up, on a screen of `screenSize`
// pixels (front ends that count from the top flip y first).
//
// Topmost: screen canvases above world canvases; higher sort order first; inside a canvas later
// siblings and children above earlier ones and their parents. Among world canvases of the same
// sort order the one nearest the camera along the ray wins.
//
// The router keeps a pointer to its engine and must not outlive it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Camera;
class Engine;
class GameObject;
class Graphic;
class UiRegistry;

class PointerRouter {
 public:
  explicit PointerRouter(Engine& engine) : engine_(&engine) {}

  // World canvases are hit through this camera; while unset, the main camera. Without any camera
  // world canvases catch nothing.
  Ref<Camera> camera;

  // A press goes to the handler found under it (OnPointerDown). A press that lands on a graphic
  // without a handler is swallowed; one on no graphic at all falls through to the game.
  // Pressing an id that is already down first ends the old press without a click.
  // O(graphics on the canvases tried) for the raycast.
  void PointerDown(Vec2 screenPos, Vec2 screenSize, int pointerId = 0);
  // OnDrag to the pressed handler, wherever the pointer is; nothing for a pointer not down. O(1)
  // for screen canvases (no raycast).
  void PointerMove(Vec2 screenPos, Vec2 screenSize, int pointerId = 0);
  // OnPointerUp to the pressed handler, then OnPointerClick if the handler under the pointer is
  // the one it went down on. One raycast.
  void PointerUp(Vec2 screenPos, Vec2 screenSize, int pointerId = 0);
  // Ends every press with OnPointerUp and no click (focus lost, app paused).
  void CancelAll();

  struct Hit {
    Graphic* graphic = nullptr;  // null: nothing catches touches there
    Canvas* canvas = nullptr;
    Vec2 canvasPosition;
    Vec2 canvasSize;
  };
  // The topmost graphic that catches touches at the point. Non-const: reuses a scratch buffer.
  // O(graphics on the canvases tried): about 14 us on a 211-graphic HUD, a tap (two raycasts)
  // about 24 us; fine per tap, too dear to ask every frame for every object.
  Hit Raycast(Vec2 screenPos, Vec2 screenSize);
  bool IsOverWidget(Vec2 screenPos, Vec2 screenSize) {
    return Raycast(screenPos, screenSize).graphic != nullptr;
  }
  // On the screen size of the latest pointer event (1080x1920 before any).
  bool IsOverWidget(Vec2 screenPos) { return IsOverWidget(screenPos, screenSize_); }

  bool IsPressed(int pointerId = 0) const { return FindPress(pointerId) != nullptr; }
  // The object whose handlers got the press; null when it was swallowed or fell through.
  GameObject* pressedObject(int pointerId = 0) const;

  // For the headless runner's "press a named button": a Button's or Toggle's Click on that
  // object, if it takes taps now (active, enabled, interactable). No raycast: a panel drawn over
  // it does not stop a scripted press. Warns when the object has neither.
  static bool ClickButton(GameObject& buttonObject);

 private:
  struct Press {
    int id = 0;
    Ref<GameObject> handler;
    Ref<Canvas> canvas;
    Vec2 pressPosition;
    Vec2 lastPosition;
  };

  UiRegistry& kinds() const;
  Camera* ActiveCamera() const;
  // The pointer on a canvas; for world canvases also the distance along the camera ray.
  bool ToCanvas(const Canvas& canvas, Vec2 screenPos, Vec2 screenSize, Vec2& canvasPoint,
                float& distance) const;
  Graphic* TopmostOn(const Canvas& canvas, Vec2 canvasPoint, Vec2 canvasSize);
  PointerEvent MakeEvent(const Press& press, Vec2 screenPos, Vec2 screenSize) const;
  const Press* FindPress(int pointerId) const;
  void EndPress(std::size_t index, Vec2 screenPos, Vec2 screenSize, bool mayClick);

  Engine* engine_;
  Vec2 screenSize_{1080, 1920};
  std::vector<Press> presses_;
  std::vector<GraphicPlacement> scratch_;
};

}  // namespace engine
