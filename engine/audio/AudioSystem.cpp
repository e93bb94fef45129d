/*
 * Keeps output_ non-null from construction on, so output() can dereference it without a check, and
 * holds the master volume itself so that it survives a change of output.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(std::make_unique<NullAudioOutput>()) {}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
  // A fresh output knows nothing of the slider's earlier setting, so it is passed on here.
  output_->SetMasterVolume(masterVolume_);
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
  output_->SetMasterVolume(masterVolume_);
}

double AudioSystem::now() const { return engine_.clock().unscaledTime(); }

}  // namespace engine
