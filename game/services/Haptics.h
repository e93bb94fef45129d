// The haptics the gameplay asks for (success, warning, light and medium impact).
#pragma once

#include "engine/services/Platform.h"

namespace fairground {

void PlayHaptic(engine::HapticType type);

}  // namespace fairground
