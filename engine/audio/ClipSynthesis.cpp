// One oscillator with an accumulated phase, so sweeps stay continuous whatever the frequency
// does, shaped by a fade in and out so clips start and end without clicks.
#include "engine/audio/ClipSynthesis.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/log/Log.h"

namespace engine {

ClipRecipe ClipRecipe::Tone(float hz, float seconds, Waveform waveform) {
  ClipRecipe r;
  r.waveform = waveform;
  r.startHz = r.endHz = hz;
  r.seconds = seconds;
  return r;
}

ClipRecipe ClipRecipe::Chirp(float fromHz, float toHz, float seconds, Waveform waveform) {
  ClipRecipe r = Tone(fromHz, seconds, waveform);
  r.endHz = toHz;
  return r;
}

ClipRecipe ClipRecipe::NoiseBurst(float seconds, float lowPassHz) {
  ClipRecipe r;
  r.waveform = Waveform::Noise;
  r.seconds = seconds;
  r.lowPassHz = lowPassHz;
  // The fade covers the last 80%: a 0.5 s burst starts to fall after 0.1 s.
  r.release = seconds * 0.8f;
  return r;
}

namespace {

// Guards Render, which divides by the rate and the duration and sizes its buffer from them.
bool Valid(const std::string& name, const ClipRecipe& r) {
  const bool ok = std::isfinite(r.seconds) && r.seconds > 0 && r.sampleRate > 0 &&
                  std::isfinite(r.startHz) && std::isfinite(r.endHz) && r.startHz >= 0 &&
                  r.endHz >= 0;
  if (!ok) Log::Error("SynthesizeClip '" + name + "': unusable recipe, the clip stays silent");
  return ok;
}

// Appends the recipe's samples at `rate`.
void Render(const ClipRecipe& r, int rate, std::vector<float>& out) {
  const auto count = static_cast<std::size_t>(std::lround(double(r.seconds) * rate));
  out.reserve(out.size() + count);
  const double dt = 1.0 / rate;
  // An exponential sweep as a per-sample factor: a multiply instead of pow() per sample.
  const bool sweep = r.startHz > 0 && r.endHz > 0 && r.startHz != r.endHz;
  // The factor is applied once per sample and multiplies up to endHz / startHz over the clip: 200
  // to 800 Hz passes 400 Hz halfway. With either end at 0 the ratio is unusable, so the frequency
  // stays at startHz.
  const double step = sweep ? std::pow(double(r.endHz) / r.startHz, 1.0 / (r.seconds * rate)) : 1.0;
  double hz = r.startHz;
  // Coefficient of a one-pole low-pass filter; 1.0 makes the filter copy the wave unchanged. At
  // 1000 Hz and 44100 samples per second it is about 0.13.
  const double lowPass =
      r.lowPassHz > 0 ? 1.0 - std::exp(-2.0 * double(kPi) * r.lowPassHz * dt) : 1.0;
  // Xorshift never leaves 0, so a zero seed would give a constant instead of noise.
  std::uint32_t noise = r.seed ? r.seed : 1;
  double phase = 0;  // in cycles, [0, 1)
  double filtered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * dt;
    double wave = 0;
    switch (r.waveform) {
      case Waveform::Sine:
        wave = std::sin(2.0 * double(kPi) * phase);
        break;
      case Waveform::Square:
        wave = phase < 0.5 ? 1.0 : -1.0;
        break;
      case Waveform::Triangle:
        wave = 1.0 - 4.0 * std::fabs(phase - 0.5);
        break;
      case Waveform::Saw:
        wave = 2.0 * phase - 1.0;
        break;
      case Waveform::Noise:
        // xorshift32: cheap, and the same seed gives the same burst everywhere.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Maps the 32-bit value onto -1..1.
        wave = static_cast<double>(noise) / 2147483648.0 - 1.0;
        break;
    }
    filtered += lowPass * (wave - filtered);
    // Advances after the wave is taken, so sample 0 uses phase 0; 441 Hz at 44100 moves 0.01 cycle
    // per sample.
    phase += hz * dt;
    hz *= step;
    // Keeps only the fraction of a cycle, which the square, triangle and saw formulas depend on.
    phase -= std::floor(phase);

    double env = 1;
    if (r.attack > 0) env = std::min(env, t / r.attack);
    if (r.release > 0) {
      const double left = std::clamp((r.seconds - t) / r.release, 0.0, 1.0);
      // Squaring makes the fade drop quickly and then tail off: halfway through the release the
      // level is 0.25.
      env *= left * left;
    }
    // Gain can push the product past full scale, while AudioClip expects samples in [-1, 1].
    out.push_back(static_cast<float>(std::clamp(filtered * env * r.gain, -1.0, 1.0)));
  }
}

}  // namespace

AudioClipPtr SynthesizeClip(std::string name, const ClipRecipe& recipe) {
  return SynthesizeSequence(std::move(name), {recipe});
}

AudioClipPtr SynthesizeSequence(std::string name, const std::vector<ClipRecipe>& segments) {
  // The first segment's rate holds for the whole clip, as a clip has just one; later segments are
  // rendered at it whatever their own sampleRate.
  const int rate = segments.empty() ? AudioClip::kDefaultSampleRate : segments.front().sampleRate;
  std::vector<float> samples;
  for (const ClipRecipe& r : segments) {
    // One unusable segment discards those already rendered and gives a clip of zero length, not a
    // shortened sequence.
    if (!Valid(name, r)) return std::make_shared<const AudioClip>(std::move(name), 0.0f);
    Render(r, rate, samples);
  }
  // The length follows from the joined samples: 4410 and 8820 of them at 44100 Hz make 0.3 s. No
  // segments give an empty clip.
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), rate);
}

}  // namespace engine
