// Where sounds go: audio sources report play, stop and volume changes to an output. The desktop
// front end implements it with SDL; headless runs use NullAudioOutput, which only counts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing sound. Ids are never reused within an engine.
using VoiceId = std::uint64_t;

struct AudioVoice {
  AudioClipPtr clip;  // never null; the output keeps it alive while it plays
  // The source's volume times the one-shot scale, 0 while muted. The master volume is not in it:
  // the output applies that itself (SetMasterVolume).
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called on the game thread. Sources time their voices by the game clock, which drifts from a
  // real device, so Stop and SetVoiceVolume may name a voice that has just ended: ignore those.
  virtual void Play(VoiceId id, const AudioVoice& voice) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
  // 0..1, the options slider.
  virtual void SetMasterVolume(float volume) = 0;
};

// Headless: plays nothing and remembers only counts, so a long run keeps a flat heap.
class NullAudioOutput final : public AudioOutput {
 public:
  void Play(VoiceId id, const AudioVoice& voice) override;
  void Stop(VoiceId) override { ++stops_; }
  void SetVoiceVolume(VoiceId, float) override {}
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }

  int plays() const { return plays_; }  // one-shots included
  int oneShots() const { return oneShots_; }
  int stops() const { return stops_; }
  float masterVolume() const { return masterVolume_; }
  const std::string& lastClipName() const { return lastClip_; }

 private:
  int plays_ = 0;
  int oneShots_ = 0;
  int stops_ = 0;
  float masterVolume_ = 1;
  std::string lastClip_;
};

}  // namespace engine
