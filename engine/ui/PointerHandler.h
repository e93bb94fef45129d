// What a widget hears of a touch or mouse press. A component that also derives PointerHandler
// gets the press when one of its object's graphics (or a child's) is the topmost under the
// finger: the on-screen joystick, buttons, toggles, sliders.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Canvas;

// Screen positions are pixels from the bottom-left corner, y up (as Camera's screen points).
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // now
  Vec2 pressPosition;  // where this press went down
  Vec2 delta;          // since the previous event of this press
  Vec2 screenSize;
  // The pointer on the handler's canvas, in canvas units (reference pixels), and that canvas's
  // size; onCanvas is false when a world canvas is not under the pointer (ray parallel or behind).
  Canvas* canvas = nullptr;
  Vec2 canvasPosition;
  Vec2 canvasSize;
  bool onCanvas = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The press went down on this widget.
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  // The pressed pointer moved, wherever it is now (no drag threshold: the joystick needs all).
  virtual void OnDrag(const PointerEvent& /*e*/) {}
  // The press ended, wherever it is now.
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  // The press ended on the widget it went down on; comes after OnPointerUp.
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}
};

}  // namespace engine
