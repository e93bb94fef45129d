// A sound: name, length, sample rate and, when synthesised, its mono samples. Clips are shared,
// immutable assets (std::shared_ptr<const AudioClip>): the desktop mixer reads the samples on
// its own thread while the game keeps playing them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // A clip with a length and no samples: silent, but it times like a real one.
  AudioClip(std::string name, float lengthSeconds, int sampleRate = kDefaultSampleRate);
  // Mono samples in [-1, 1]; the length follows from their count.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds at pitch 1
  int sampleRate() const { return sampleRate_; }
  int channels() const { return 1; }
  const std::vector<float>& samples() const { return samples_; }
  bool hasSamples() const { return !samples_.empty(); }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
