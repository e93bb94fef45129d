// The loading screen of the main menu: shows its panel, fills the bar as if loading took 3 s and
// loads the park (build index 1) after a random 2.5 to 4 s, so a wait past 3 s shows a full bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace fairground {

class MainMenuManager : public engine::Component {
 public:
  static constexpr float kFillSeconds = 3;
  static constexpr float kMinWait = 2.5f, kMaxWait = 4;
  static constexpr int kGameBuildIndex = 1;

  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::Image> loadingFill;
  bool loadNow = false;

  // The Play button's hand-over (and a button of its own, by name).
  void LoadScene();
  void Update() override;
  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  engine::Routine LoadAfterWait(float seconds);
};

// Keeps its object alive across scene loads (the shared sound player travels with it). A second
// one, from the main menu opened again, stands down so there is only ever one.
class Loader : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace fairground
