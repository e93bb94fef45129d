/*
 * Counts plays for headless runs; a one-shot raises both counters.
 */
#include "engine/audio/AudioOutput.h"

namespace engine {

void NullAudioOutput::Play(VoiceId, const AudioVoice& voice) {
  ++plays_;
  if (voice.oneShot) ++oneShots_;
  lastClip_ = voice.clip ? voice.clip->name() : std::string();
}

}  // namespace engine
