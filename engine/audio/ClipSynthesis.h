// Procedural sounds, so the game needs no sound files: tones, chirps (sweeps) and noise bursts,
// each with a fade in and out, alone or one after another (chimes, arpeggios). The game makes its
// cash, cut, build, upgrade, refill, level-up, tap and notification sounds with these at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ClipRecipe {
  Waveform waveform = Waveform::Sine;
  float startHz = 440;
  float endHz = 440;  // differs from startHz for a chirp: an even sweep in pitch (exponential)
  float seconds = 0.2f;
  float attack = 0.005f;   // linear fade in, seconds
  float release = 0.05f;   // fade out at the end, seconds (quadratic, so it dies away softly)
  float gain = 0.5f;       // peak amplitude, 0..1
  float lowPassHz = 0;     // softens noise (a one-pole filter); 0 leaves it white
  std::uint32_t seed = 1;  // noise only; a recipe always gives the same samples
  int sampleRate = AudioClip::kDefaultSampleRate;

  static ClipRecipe Tone(float hz, float seconds, Waveform waveform = Waveform::Sine);
  static ClipRecipe Chirp(float fromHz, float toHz, float seconds,
                          Waveform waveform = Waveform::Sine);
  static ClipRecipe NoiseBurst(float seconds, float lowPassHz = 0);
};

// O(samples): about 0.15 ms for a 0.3 s clip here. Noise uses its own generator, never the engine's
// random source, so making sounds does not shift a seeded game. A recipe with a non-positive
// length, rate or negative frequency logs an error and gives an empty clip.
AudioClipPtr SynthesizeClip(std::string name, const ClipRecipe& recipe);
// The segments one after another, at the first segment's sample rate.
AudioClipPtr SynthesizeSequence(std::string name, const std::vector<ClipRecipe>& segments);

}  // namespace engine
