/*
 * Keeps a list of playing voices, oldest first, and sums them into the device's buffer. Play works
 * out once how far a voice moves through its clip per device frame; Mix advances each voice by
 * that step and drops the one-shots that have run out. Stop and the volume setters find voices by
 * id and do nothing when the id is gone.
 */
#include "app/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace fairground::desktop {

AudioMixer::AudioMixer(int deviceRate, int channels)
    : deviceRate_(deviceRate > 0 ? deviceRate : engine::AudioClip::kDefaultSampleRate),
      channels_(channels > 0 ? channels : 1) {
  // Play evicts before it appends, so the list never outgrows this and never reallocates.
  voices_.reserve(kMaxVoices + 1);
}

void AudioMixer::Play(engine::VoiceId id, const engine::AudioVoice& voice) {
  // A clip without samples is silent; it keeps its timing on the game side only.
  if (!voice.clip || !voice.clip->hasSamples() || voice.pitch == 0) return;
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  // A 22050 Hz clip on a 44100 Hz device at pitch 2 steps 0.5 * 2 = 1 sample per frame. The sign
  // of the pitch is dropped: a negative one plays forwards.
  const double step = static_cast<double>(voice.clip->sampleRate()) / deviceRate_ *
                      std::fabs(static_cast<double>(voice.pitch));
  voices_.push_back({id, voice.clip, 0.0, step, engine::Clamp01(voice.volume), voice.loop});
}

void AudioMixer::Stop(engine::VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::SetVoiceVolume(engine::VoiceId id, float volume) {
  for (Voice& v : voices_)
    if (v.id == id) v.volume = engine::Clamp01(volume);
}

void AudioMixer::SetMasterVolume(float volume) { master_ = engine::Clamp01(volume); }

bool AudioMixer::IsPlaying(engine::VoiceId id) const {
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::Mix(float* out, int frames) {
  const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  std::fill(out, out + total, 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples();
    const double n = static_cast<double>(s.size());
    // A one-shot that ends inside the buffer adds nothing to the remaining frames, which stay at
    // the zero filled in above.
    for (int f = 0; f < frames && v.position < n; ++f) {
      // Linear between neighbours; the last sample of a loop blends into the first.
      const auto i = static_cast<std::size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i));
      const std::size_t next = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
      const float sample = (s[i] + (s[next] - s[i]) * frac) * v.volume;
      float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels_);
      for (int c = 0; c < channels_; ++c) frame[c] += sample;
      v.position += v.step;
      // Keeps the fraction, so the loop does not drift: with 100 samples, 100.5 becomes 0.5. fmod
      // also copes with a step longer than the clip.
      if (v.loop && v.position >= n) v.position = std::fmod(v.position, n);
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= static_cast<double>(v.clip->samples().size());
  });
  // The limit comes after the master volume: two voices summing to 1.6 at master 0.5 give 0.8,
  // unclipped.
  for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
}

}  // namespace fairground::desktop
