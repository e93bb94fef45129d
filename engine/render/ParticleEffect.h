// A particle effect: the bursts of coins, leaves and sparkles over cash pick-ups, cut trees and
// finished builds. It plays when its object is (re)activated, so pooled effects restart each time
// they are shown. Headless it keeps the playing state only; the front end draws `effectName`.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleEffect final : public Component {
 public:
  ParticleEffect() = default;
  explicit ParticleEffect(std::string effectName, float duration = 1, bool looping = false);
  // Copies take the settings; a copy starts idle (and plays on enable if set to).
  ParticleEffect(const ParticleEffect& other);

  std::string effectName;  // the front end's procedural effect
  float duration = 1;      // seconds of one cycle, in scaled game time
  bool looping = false;
  bool playOnEnable = true;
  Color startColor = Color::White();

  // Starts over from the beginning, also when already playing. Ignored while the effect is not
  // active and enabled (it would stop at once).
  void Play();
  void Stop();
  // Looping: until stopped or disabled; otherwise until `duration` has passed. O(1).
  bool isPlaying() const;
  // Seconds into the current cycle; 0 when not playing.
  float time() const;
  // How many times it has started; lets the front end and tests see restarts.
  std::uint64_t playCount() const { return playCount_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  double Now() const;

  bool playing_ = false;
  double startedAt_ = 0;
  std::uint64_t playCount_ = 0;
};

}  // namespace engine
