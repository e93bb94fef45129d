#include "app/desktop/SdlAudioOutput.h"

#include <string>

#include "engine/log/Log.h"

namespace fairground::desktop {

namespace {

// Holds SDL's device lock for one call from the game thread.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Info(std::string("audio: no sound (") + SDL_GetError() + "), playing silently");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = engine::AudioClip::kDefaultSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // ~12 ms: a cash pick-up should sound when it is seen
  want.callback = &SdlAudioOutput::Callback;
  SDL_AudioSpec have{};
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  want.userdata = out.get();
  // The device opens paused, so the callback cannot run before the mixer has the real format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    engine::Log::Info(std::string("audio: no sound device (") + SDL_GetError() +
                      "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->device_ = device;
  out->mixer_ = AudioMixer(have.freq, have.channels);
  SDL_PauseAudioDevice(device, 0);
  return out;
}

SdlAudioOutput::SdlAudioOutput() : mixer_(engine::AudioClip::kDefaultSampleRate, 2) {}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;  // never opened: the subsystem was shut in Open
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / out->mixer_.channels();
  out->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Play(engine::VoiceId id, const engine::AudioVoice& voice) {
  DeviceLock lock(device_);
  mixer_.Play(id, voice);
}

void SdlAudioOutput::Stop(engine::VoiceId id) {
  DeviceLock lock(device_);
  mixer_.Stop(id);
}

void SdlAudioOutput::SetVoiceVolume(engine::VoiceId id, float volume) {
  DeviceLock lock(device_);
  mixer_.SetVoiceVolume(id, volume);
}

void SdlAudioOutput::SetMasterVolume(float volume) {
  DeviceLock lock(device_);
  mixer_.SetMasterVolume(volume);
}

}  // namespace fairground::desktop
