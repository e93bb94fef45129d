// The menus' part of the state dump: "menu" in the main menu (its objects, whether each is shown
// and its scale, and the loading screen), "quitMenu" in the park (the quit menu's objects, the
// same way) and "settings" (volume, vibration).
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class MenuStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
