/*
 * Turns its object each frame in proportion to the frame time, so the speed does not depend on the
 * frame rate.
 */
#include "game/ui/RotateUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace fairground {

void RotateUI::Update() {
  gameObject().transform().Rotate({0, 0, kDegreesPerSecond * engine().clock().deltaTime()});
}

}  // namespace fairground
