// The HUD cash box's shake while cash moves: enabled, it moves the box back and forth; the
// interaction detector enables it at a collection and disables it when the cash sound ends.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class JerkEffect : public engine::Component {};

}  // namespace fairground
