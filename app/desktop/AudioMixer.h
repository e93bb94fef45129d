// Mixes the park's playing sounds into one buffer for the sound card: each voice reads its
// clip's mono samples at its pitch (resampled to the device rate), times its volume and the
// master volume, copied to every channel and limited to -1..1. No SDL in here, so it is tested
// on plain buffers; SdlAudioOutput calls it from the audio thread under the device lock.
#pragma once

#include <vector>

#include "engine/audio/AudioOutput.h"

namespace fairground::desktop {

class AudioMixer {
 public:
  // Beyond this many voices the oldest is dropped: a burst of forty cash bricks should not
  // take forty voices' worth of mixing or drown everything else.
  static constexpr std::size_t kMaxVoices = 32;

  AudioMixer(int deviceRate, int channels);

  void Play(engine::VoiceId id, const engine::AudioVoice& voice);
  // Unknown and finished ids are ignored (the game's clock runs ahead of the device's).
  void Stop(engine::VoiceId id);
  void SetVoiceVolume(engine::VoiceId id, float volume);
  void SetMasterVolume(float volume);

  // Overwrites `frames` interleaved frames of `channels()` floats. Finished one-shots and clips
  // are dropped; loops wrap. Allocates nothing. O(frames × voices).
  void Mix(float* out, int frames);

  std::size_t voiceCount() const { return voices_.size(); }
  bool IsPlaying(engine::VoiceId id) const;
  int channels() const { return channels_; }
  int deviceRate() const { return deviceRate_; }

 private:
  struct Voice {
    engine::VoiceId id;
    engine::AudioClipPtr clip;
    double position;  // in clip samples
    double step;      // clip samples per device frame
    float volume;
    bool loop;
  };

  int deviceRate_;
  int channels_;
  float master_ = 1;
  std::vector<Voice> voices_;
};

}  // namespace fairground::desktop
