// The core's part of the state dump: the balance, the HUD texts, the park level, the start-up
// window, the interstitial countdown and its notice.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class CoreStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
