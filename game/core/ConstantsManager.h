// Holds the names of the balance and park-level preference keys for the other components, and
// marks the first run of the game.
#pragma once

#include <string>

#include "engine/core/Singleton.h"
#include "game/persistence/PrefKeys.h"

namespace fairground {

class ConstantsManager : public engine::Singleton<ConstantsManager> {
 public:
  std::string cashAvailablePref{prefs::kCashAvailable};
  std::string levelNumber{prefs::kLevelNumber};

  void OnEnable() override;
};

}  // namespace fairground
