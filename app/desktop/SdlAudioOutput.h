// The park's sound on the desktop: an engine::AudioOutput on an SDL audio device, with the
// mixing done by AudioMixer on SDL's audio thread. Opening can fail (no sound card under Xvfb, a
// busy device); Open() then returns null and the game plays on silently.
#pragma once

#include <SDL.h>

#include <memory>

#include "app/desktop/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace fairground::desktop {

class SdlAudioOutput final : public engine::AudioOutput {
 public:
  // Starts SDL's audio subsystem and opens the default device; null (with one log line) when
  // either fails. The subsystem is shut again when the output is destroyed.
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput() override;

  void Play(engine::VoiceId id, const engine::AudioVoice& voice) override;
  void Stop(engine::VoiceId id) override;
  void SetVoiceVolume(engine::VoiceId id, float volume) override;
  void SetMasterVolume(float volume) override;

 private:
  SdlAudioOutput();
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  AudioMixer mixer_;
};

}  // namespace fairground::desktop
