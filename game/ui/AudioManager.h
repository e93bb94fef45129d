// The shared sound player: four one-shot sounds (a unit built, cash stacked, cash unstacked,
// barrels and cotton) played on its own sound source. Travels across scenes with the loader.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class AudioSource;
}

namespace fairground {

class AudioManager : public engine::Singleton<AudioManager> {
 public:
  engine::Ref<engine::AudioSource> mainAudioSource;
  engine::AudioClipPtr unitBuildSound, stackSound, unStackSound, barrelWoodSound;

  void Awake() override;
  void UnitBuiltSoundPlay();
  void StackingSoundPlay();
  void UnstackingSoundPlay();
  void BarrelAndCottonSoundPlay();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void PlayOnce(const engine::AudioClipPtr& clip);
};

}  // namespace fairground
