// The park's sound bank: every clip of assets/audio/sounds.json, synthesised once when the
// assets are read (about 2 ms in all here). Content puts a clip on each sound source as it makes
// it, so the desktop, the runner and the tests play the same sounds.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/AudioClip.h"

namespace fairground {

class SoundBank {
 public:
  // Reads {"clips": {name: [segment, ...]}}. Throws std::runtime_error naming the clip whose
  // segment is unusable (unknown wave, no length, a negative pitch or gain out of 0..1).
  static SoundBank FromJson(const nlohmann::json& json);

  // A clip the table has; a missing one is a content fault and throws std::runtime_error.
  const engine::AudioClipPtr& Clip(const std::string& name) const;
  const std::map<std::string, engine::AudioClipPtr>& clips() const { return clips_; }

 private:
  std::map<std::string, engine::AudioClipPtr> clips_;
};

}  // namespace fairground
