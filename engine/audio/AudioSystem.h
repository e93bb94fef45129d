// The engine's audio switchboard: the output every source plays through, the master volume (the
// options slider) and the voice ids. Reached with engine.GetSystem<AudioSystem>(); the entry
// point installs the desktop output, anything else gets the silent one.
#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSystem final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Tweens;
  explicit AudioSystem(Engine& engine);
  // Sources time their voices from the clock when asked; nothing to do per frame.
  void Step(float) override {}

  AudioOutput& output() { return *output_; }
  // Null puts the silent output back. Voices already on the old output end with it; the new one
  // is told the master volume at once.
  void SetOutput(std::unique_ptr<AudioOutput> output);

  float masterVolume() const { return masterVolume_; }
  // Clamped to 0..1.
  void SetMasterVolume(float volume);

  VoiceId NewVoiceId() { return ++lastVoice_; }
  // Unscaled seconds: sounds keep playing while the game is paused, as players expect.
  double now() const;

 private:
  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  float masterVolume_ = 1;
  VoiceId lastVoice_ = 0;
};

}  // namespace engine
