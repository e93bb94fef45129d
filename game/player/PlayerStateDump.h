// The player's part of the state dump: the active avatar (place, heading, locomotion flags,
// animation), the player camera, the progress bar and the out-of-cash panel.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class PlayerStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
