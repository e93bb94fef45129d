/*
 * Reads and writes the two options straight through the preferences, keeping no copy of its own.
 */
#include "game/services/GameSettings.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/storage/Preferences.h"
#include "game/persistence/PrefKeys.h"

namespace fairground::settings {

float Volume(engine::Engine& engine) {
  const float v = engine.prefs().GetFloat(prefs::kMasterVolume, kDefaultVolume);
  // Clamping turns a stored 1.7 into 1 and -0.2 into 0; NaN or infinity gives the default instead.
  return std::isfinite(v) ? engine::Clamp01(v) : kDefaultVolume;
}

bool Vibration(engine::Engine& engine) {
  return engine.prefs().GetInt(prefs::kVibration, kDefaultVibration ? 1 : 0) != 0;
}

void SetVolume(engine::Engine& engine, float volume) {
  const float v = std::isfinite(volume) ? engine::Clamp01(volume) : kDefaultVolume;
  engine.prefs().SetFloat(prefs::kMasterVolume, v);
  engine.GetSystem<engine::AudioSystem>().SetMasterVolume(v);
}

// Storing is enough, since PlayHaptic reads the option at each request; volume also has to be
// pushed to the mixer.
void SetVibration(engine::Engine& engine, bool on) {
  engine.prefs().SetInt(prefs::kVibration, on ? 1 : 0);
}

void ApplyStored(engine::Engine& engine) {
  engine.GetSystem<engine::AudioSystem>().SetMasterVolume(Volume(engine));
}

}  // namespace fairground::settings
