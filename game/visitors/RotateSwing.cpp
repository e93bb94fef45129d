/*
 * Applies a relative rotation on each update without reading the clock.
 */
#include "game/visitors/RotateSwing.h"

#include "engine/core/Transform.h"

namespace fairground {

void RotateSwing::Update() { transform().Rotate({0, 0, kDegreesPerFrame}); }

}  // namespace fairground
