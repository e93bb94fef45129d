/*
 * Builds clips whose length and rate are usable whatever was passed in. Both constructors rely on
 * the member order in the class: name_ is set before CheckedRate logs it, and samples_ and
 * sampleRate_ before the length is derived from them.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

namespace {

int CheckedRate(const std::string& name, int sampleRate) {
  if (sampleRate > 0) return sampleRate;
  Log::Error("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) +
             " refused, using " + std::to_string(AudioClip::kDefaultSampleRate));
  return AudioClip::kDefaultSampleRate;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(CheckedRate(name_, sampleRate)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0) {}

// 22050 samples at 44100 Hz give 0.5 s; CheckedRate keeps the divisor above zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(CheckedRate(name_, sampleRate)),
      length_(static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_)) {}

}  // namespace engine
