// A pulsing outline on an object (the parts of a tree that block a build site). Enabled while
// it pulses; the drawing comes with the visual effects.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class AnimateOutline : public engine::Component {};

}  // namespace fairground
