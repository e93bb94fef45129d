// The park's sounds for the desktop: the cash jingle, axe chops, build chime, upgrade sweep,
// refill glug, level-up fanfare, tap click and task ping, synthesised once at start-up and put
// on the scene's sound objects by name as each scene loads (before the objects wake). Other
// sources without a clip get the one their name hints at ("... Cash ...", "... Fuel ...").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"

namespace fairground::desktop {

// Scene object name and the clip its AudioSource plays.
using SoundBank = std::vector<std::pair<std::string, engine::AudioClipPtr>>;

// One clip for each sound object of the Game scene. O(samples): about 2 ms in all here.
SoundBank MakeGameSounds();

class GameSoundSystem final : public engine::EngineSystem {
 public:
  static constexpr engine::SystemPhase kPhase = engine::SystemPhase::Tweens;
  explicit GameSoundSystem(engine::Engine& engine) : engine_(engine), bank_(MakeGameSounds()) {}
  void Step(float) override {}
  void OnSceneLoaded(engine::Scene& scene) override;

  // How many sources got a clip in the last load.
  int assigned() const { return assigned_; }

 private:
  engine::Engine& engine_;
  SoundBank bank_;
  int assigned_ = 0;
};

}  // namespace fairground::desktop
