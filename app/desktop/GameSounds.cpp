#include "app/desktop/GameSounds.h"

#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/core/Engine.h"

namespace fairground::desktop {

using engine::ClipRecipe;
using engine::Waveform;

namespace {

ClipRecipe Note(float hz, float seconds, Waveform w = Waveform::Triangle, float gain = 0.4f) {
  ClipRecipe r = ClipRecipe::Tone(hz, seconds, w);
  r.gain = gain;
  r.release = seconds * 0.6f;
  return r;
}

ClipRecipe Sweep(float from, float to, float seconds, Waveform w, float gain) {
  ClipRecipe r = ClipRecipe::Chirp(from, to, seconds, w);
  r.gain = gain;
  r.release = seconds * 0.4f;
  return r;
}

ClipRecipe Thud(float seconds, float lowPass, float gain, std::uint32_t seed) {
  ClipRecipe r = ClipRecipe::NoiseBurst(seconds, lowPass);
  r.gain = gain;
  r.release = seconds * 0.8f;
  r.seed = seed;
  return r;
}

}  // namespace

SoundBank MakeGameSounds() {
  using engine::SynthesizeSequence;
  SoundBank bank;
  auto add = [&bank](const char* name, std::vector<ClipRecipe> parts) {
    bank.emplace_back(name, SynthesizeSequence(name, parts));
  };
  // Two bright coin notes, the second ringing on.
  add("Cash Collect Sound",
      {Note(1319, 0.07f, Waveform::Square, 0.18f), Note(1976, 0.22f, Waveform::Sine, 0.35f)});
  // A chop: a short crack of filtered noise over a falling thump.
  add("Cutting Sound", {Thud(0.05f, 4000, 0.5f, 7), Sweep(180, 70, 0.12f, Waveform::Sine, 0.5f)});
  // The build chime climbs a major arpeggio.
  add("Ride Creation Sound",
      {Note(523, 0.1f), Note(659, 0.1f), Note(784, 0.1f), Note(1047, 0.35f)});
  add("Upgrade Sound",
      {Sweep(392, 1175, 0.28f, Waveform::Triangle, 0.35f), Note(1175, 0.18f, Waveform::Sine)});
  // Refuelling: a low rising glug.
  add("Refill Sound", {Sweep(150, 420, 0.18f, Waveform::Sine, 0.45f),
                       Sweep(220, 640, 0.22f, Waveform::Sine, 0.4f)});
  add("Level Up Sound", {Note(392, 0.12f), Note(523, 0.12f), Note(659, 0.12f), Note(784, 0.14f),
                         Note(1047, 0.5f, Waveform::Square, 0.22f)});
  add("Tap Sound", {Note(1600, 0.035f, Waveform::Sine, 0.3f)});
  add("Notification Sound", {Note(880, 0.11f, Waveform::Sine), Note(1175, 0.2f, Waveform::Sine)});
  return bank;
}

namespace {

const engine::AudioClipPtr* SoundForName(const SoundBank& bank, const std::string& objectName) {
  for (const auto& [name, clip] : bank)
    if (name == objectName) return &clip;
  // Sources the park's content adds beside the named ones (an establishment's till, the
  // avatar's pick-up) get the sound their name suggests.
  std::string lower = objectName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::pair<const char*, const char*> kHints[] = {
      {"level", "Level Up Sound"},      {"upgrad", "Upgrade Sound"},
      {"fuel", "Refill Sound"},         {"refill", "Refill Sound"},
      {"cash", "Cash Collect Sound"},   {"money", "Cash Collect Sound"},
      {"cut", "Cutting Sound"},         {"axe", "Cutting Sound"},
      {"creat", "Ride Creation Sound"}, {"build", "Ride Creation Sound"},
      {"notif", "Notification Sound"},  {"tap", "Tap Sound"},
      {"click", "Tap Sound"},           {"button", "Tap Sound"}};
  for (const auto& [hint, name] : kHints)
    if (lower.find(hint) != std::string::npos)
      for (const auto& [bankName, clip] : bank)
        if (bankName == name) return &clip;
  return nullptr;
}

}  // namespace

void GameSoundSystem::OnSceneLoaded(engine::Scene&) {
  assigned_ = 0;
  for (engine::AudioSource* source : engine_.FindObjectsOfType<engine::AudioSource>(true)) {
    if (source->clip()) continue;  // content that brings its own clip keeps it
    const engine::AudioClipPtr* clip = SoundForName(bank_, source->gameObject().name());
    if (!clip) continue;
    source->SetClip(*clip);
    // These are played by the game on cue; with play-on-awake they would all go off together
    // when the sound root comes on at the end of the start-up window.
    source->SetPlayOnAwake(false);
    ++assigned_;
  }
}

}  // namespace fairground::desktop
