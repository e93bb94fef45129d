// Headless timing: a voice plays from its start until its length has passed on the unscaled
// clock; nothing ticks, isPlaying() compares against the clock when asked.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Near-zero pitch would take forever to finish; time it as this slow instead.
constexpr float kSlowestPitch = 0.01f;

// NaN fails the comparison and becomes 0, so it never reaches the output as a volume.
float Clamp01OrZero(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

// The voices are left out on purpose: their ids belong to the original, and a copy holding them
// would stop or change the original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

AudioSystem& AudioSource::Audio() const { return engine().GetSystem<AudioSystem>(); }

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01OrZero(volume);
  PushVolumes();
}

// The stored volume is untouched by muting, so a SetVolume made while muted is heard on unmuting.
void AudioSource::SetMute(bool mute) {
  if (mute_ == mute) return;
  mute_ = mute;
  PushVolumes();
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on '") + gameObject().name() + "': " + what +
               " ignored, the source is not active and enabled");
  return false;
}

AudioSource::Voice AudioSource::Start(AudioSystem& audio, const AudioClipPtr& clip,
                                      float volumeScale, bool loop, bool oneShot) {
  // The sign of the pitch is ignored: a 2 s clip at pitch -2 lasts 1 s. At pitch 0 the floor of
  // 0.01 makes it 200 s and avoids a division by zero.
  const double seconds = clip->length() / std::max(std::fabs(pitch_), kSlowestPitch);
  // A loop ends at infinity, so Live stays true for it until Stop or a new Play drops the voice.
  Voice v{audio.NewVoiceId(),
          loop ? std::numeric_limits<double>::infinity() : audio.now() + seconds, volumeScale};
  audio.output().Play(v.id, AudioVoice{clip, VoiceVolume(v), pitch_, loop, oneShot});
  return v;
}

// The old main voice is stopped before its record is overwritten, since its id would be lost
// afterwards and a loop could no longer be ended.
void AudioSource::Play() {
  if (!clip_ || !CanPlay("Play")) return;
  AudioSystem& audio = Audio();
  if (main_ && Live(*main_, audio.now())) audio.output().Stop(main_->id);
  main_ = Start(audio, clip_, 1, loop_, false);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on '" + gameObject().name() + "': PlayOneShot without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  AudioSystem& audio = Audio();
  // Drops finished one-shots first, so the list does not grow with every sound ever played.
  PruneEnded(audio.now());
  // A negative scale is raised to 0, which still starts a voice, only a silent one.
  oneShots_.push_back(Start(audio, clip, std::max(volumeScale, 0.0f), false, true));
}

void AudioSource::Stop() {
  if (!main_ && oneShots_.empty()) return;
  AudioSystem& audio = Audio();
  const double now = audio.now();
  // Only voices still sounding: the output has let the others go already.
  if (main_ && Live(*main_, now)) audio.output().Stop(main_->id);
  for (const Voice& v : oneShots_)
    if (Live(v, now)) audio.output().Stop(v.id);
  // Both records are cleared even for voices that had already ended, so isPlaying turns false at
  // once and a second Stop returns early.
  main_.reset();
  oneShots_.clear();
}

// Being const, this leaves ended voices in place and only compares times; PlayOneShot and
// PushVolumes do the pruning.
bool AudioSource::isPlaying() const {
  if (!main_ && oneShots_.empty()) return false;
  const double now = Audio().now();
  if (main_ && Live(*main_, now)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return Live(v, now); });
}

void AudioSource::PruneEnded(double now) {
  if (main_ && !Live(*main_, now)) main_.reset();
  std::erase_if(oneShots_, [&](const Voice& v) { return !Live(v, now); });
}

// Sends each live voice its volume again after a volume or mute change. With volume 0.5, a
// one-shot of scale 0.5 gets 0.25, or 0 while muted.
void AudioSource::PushVolumes() {
  if (!main_ && oneShots_.empty()) return;
  AudioSystem& audio = Audio();
  PruneEnded(audio.now());
  if (main_) audio.output().SetVoiceVolume(main_->id, VoiceVolume(*main_));
  for (const Voice& v : oneShots_) audio.output().SetVoiceVolume(v.id, VoiceVolume(v));
}

void AudioSource::OnEnable() {
  // OnDisable has stopped and cleared the voices, so re-enabling starts the clip from the
  // beginning and does not resume it.
  if (playOnAwake_ && clip_) Play();
}

// Sounds end with their source, like the object they belong to.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
