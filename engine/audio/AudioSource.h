// Plays sounds from a scene object: the cash jingle on the player, the saw on a tree, the chime
// on a finished build. One main clip (Play/Stop, optionally looping) plus any number of
// overlapping one-shots; every voice goes to the engine's AudioOutput.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip_(std::move(clip)) {}
  // Copies take the settings; nothing plays in the copy until it is enabled or told to.
  AudioSource(const AudioSource& other);

  // Clip, pitch and loop are read when a sound starts; volume and mute reach playing voices.
  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the clip each time the source becomes active and enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from the beginning, cutting the main clip if it was playing (one-shots go
  // on). Does nothing without a clip; warns when the source is not active and enabled.
  void Play();
  // Ends the main clip and every one-shot of this source.
  void Stop();
  // Plays `clip` over whatever is playing, at volume × volumeScale; never loops.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
  // True while the main clip or a one-shot is within its length (length / |pitch|, unscaled
  // time) or the main clip loops. O(one-shots still playing).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    VoiceId id;
    double endsAt;  // unscaled seconds; infinity for a loop
    float volumeScale;
  };

  AudioSystem& Audio() const;
  bool Live(const Voice& v, double now) const { return now < v.endsAt; }
  float VoiceVolume(const Voice& v) const { return mute_ ? 0.0f : volume_ * v.volumeScale; }
  Voice Start(AudioSystem& audio, const AudioClipPtr& clip, float volumeScale, bool loop,
              bool oneShot);
  bool CanPlay(const char* what) const;
  void PruneEnded(double now);
  void PushVolumes();

  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
