// The base of everything a canvas draws (images, texts): a colour with alpha, and whether it
// catches touches. A transparent graphic still catches them, which is how invisible blockers and
// the joystick's free-screen area work. Needs a RectTransform on its object to be hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Catches touches now: a raycast target, active and enabled, under no canvas group that lets
  // touches through. Position is the router's business. O(depth).
  bool CatchesTouches() const;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace engine
