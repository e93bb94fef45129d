#include "game/services/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace fairground {

void PlayHaptic(engine::HapticType type) {
  if (engine::Engine* e = engine::Engine::Current())
    e->GetSystem<engine::PlatformServices>().haptics().Trigger(type);
}

}  // namespace fairground
