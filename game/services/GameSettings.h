// The player's options from the main menu: the master volume (the options slider) and whether
// the phone vibrates (the vibration toggle). Both live in the preferences store and are put into
// effect when the app starts and whenever the player changes them.
#pragma once

namespace engine {
class Engine;
}

namespace fairground::settings {

inline constexpr float kDefaultVolume = 1;
inline constexpr bool kDefaultVibration = true;

// 0..1; the default when nothing is stored, a stored value out of range is clamped.
float Volume(engine::Engine& engine);
bool Vibration(engine::Engine& engine);

// Store the option and put it into effect (the mixer's master gain; haptics on or off).
void SetVolume(engine::Engine& engine, float volume);
void SetVibration(engine::Engine& engine, bool on);

// Puts the stored options into effect; the host calls it once at start.
void ApplyStored(engine::Engine& engine);

}  // namespace fairground::settings
