/*
 * Turns the clip table into synthesised clips kept by name. Each clip is a list of segments that
 * are read into recipes, checked, and then rendered together as one sequence; a bad segment stops
 * the whole load.
 */
#include "game/content/SoundBank.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/ClipSynthesis.h"

namespace fairground {

namespace {

using engine::ClipRecipe;
using engine::Waveform;

// The match is exact, so "Sine" is unknown.
Waveform WaveFrom(const std::string& clip, const std::string& name) {
  static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                            {"square", Waveform::Square},
                                                            {"triangle", Waveform::Triangle},
                                                            {"saw", Waveform::Saw},
                                                            {"noise", Waveform::Noise}};
  for (const auto& [n, w] : kWaves)
    if (name == n) return w;
  throw std::runtime_error("sound '" + clip + "': unknown wave '" + name + "'");
}

// Fields a segment leaves out keep ClipRecipe's own defaults.
ClipRecipe SegmentFrom(const std::string& clip, const nlohmann::json& s) {
  ClipRecipe r;
  r.waveform = WaveFrom(clip, s.at("wave").get<std::string>());
  // "hz" sets a steady pitch first, and "from" or "to" may then replace one end: hz 440 with to
  // 220 glides from 440 down to 220.
  if (s.contains("hz")) r.startHz = r.endHz = s.at("hz").get<float>();
  r.startHz = s.value("from", r.startHz);
  r.endHz = s.value("to", r.endHz);
  r.seconds = s.at("seconds").get<float>();
  r.attack = s.value("attack", r.attack);
  r.release = s.value("release", r.release);
  r.gain = s.value("gain", r.gain);
  r.lowPassHz = s.value("lowPass", r.lowPassHz);
  r.seed = s.value("seed", r.seed);
  // Infinity would pass the test for more than zero, hence isfinite on the length.
  const bool usable = std::isfinite(r.seconds) && r.seconds > 0 && r.startHz >= 0 && r.endHz >= 0 &&
                      r.gain >= 0 && r.gain <= 1 && r.attack >= 0 && r.release >= 0;
  if (!usable) throw std::runtime_error("sound '" + clip + "': a segment is unusable");
  return r;
}

}  // namespace

SoundBank SoundBank::FromJson(const nlohmann::json& json) {
  SoundBank bank;
  for (const auto& [name, segments] : json.at("clips").items()) {
    if (!segments.is_array() || segments.empty())
      throw std::runtime_error("sound '" + name + "' has no segments");
    std::vector<ClipRecipe> recipes;
    // A missing key or a wrong type raises the JSON library's own exception, which does not name
    // the clip; it is rethrown with the name. Errors thrown by SegmentFrom itself already carry it
    // and pass through.
    try {
      for (const auto& s : segments) recipes.push_back(SegmentFrom(name, s));
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error("sound '" + name + "': " + e.what());
    }
    bank.clips_[name] = engine::SynthesizeSequence(name, recipes);
  }
  return bank;
}

// The reference points into the map, so it is valid only as long as the bank is.
const engine::AudioClipPtr& SoundBank::Clip(const std::string& name) const {
  auto it = clips_.find(name);
  if (it == clips_.end()) throw std::runtime_error("sound '" + name + "' is not in the sound bank");
  return it->second;
}

}  // namespace fairground
