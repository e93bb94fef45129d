/*
 * Each public sound method passes its clip to PlayOnce, which plays it on the source found in
 * Awake; an unset clip or a missing source means silence, not an error.
 */
#include "game/ui/AudioManager.h"

#include "engine/audio/AudioSource.h"

namespace fairground {

// Replaces any source assigned beforehand with the one on this object.
void AudioManager::Awake() { mainAudioSource = gameObject().GetComponent<engine::AudioSource>(); }

void AudioManager::PlayOnce(const engine::AudioClipPtr& clip) {
  if (clip && mainAudioSource) mainAudioSource->PlayOneShot(clip);
}

void AudioManager::UnitBuiltSoundPlay() { PlayOnce(unitBuildSound); }
void AudioManager::StackingSoundPlay() { PlayOnce(stackSound); }
void AudioManager::UnstackingSoundPlay() { PlayOnce(unStackSound); }
void AudioManager::BarrelAndCottonSoundPlay() { PlayOnce(barrelWoodSound); }

// A sound method needs a row in this table to be reachable by name here.
bool AudioManager::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<AudioManager> ops[] = {
      {"UnitBuiltSoundPlay", &AudioManager::UnitBuiltSoundPlay},
      {"StackingSoundPlay", &AudioManager::StackingSoundPlay},
      {"UnstackingSoundPlay", &AudioManager::UnstackingSoundPlay},
      {"BarrelAndCottonSoundPlay", &AudioManager::BarrelAndCottonSoundPlay}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
