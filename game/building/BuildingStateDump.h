// The building part of the state dump: every build site (cost, what is still to pay) and every
// establishment (level, takings, the bricks on its pile).
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class BuildingStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
