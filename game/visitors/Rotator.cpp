/*
 * Scales the speed by the frame's delta time: 70 degrees per second over 0.02 s turns 1.4 degrees.
 */
#include "game/visitors/Rotator.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace fairground {

void Rotator::Update() { transform().Rotate({0, RotationSpeed * engine().clock().deltaTime(), 0}); }

}  // namespace fairground
