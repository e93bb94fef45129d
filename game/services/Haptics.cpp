#include "game/services/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"
#include "game/services/GameSettings.h"

namespace fairground {

void PlayHaptic(engine::HapticType type) {
  // The options' vibration toggle silences every haptic the gameplay asks for.
  if (engine::Engine* e = engine::Engine::Current(); e && settings::Vibration(*e))
    e->GetSystem<engine::PlatformServices>().haptics().Trigger(type);
}

}  // namespace fairground
