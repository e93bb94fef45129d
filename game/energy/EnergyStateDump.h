// The dump's ride energy fields: each establishment's tank ("fuel"), its upgrade price and
// whether it shows black; the fuel and upgrade menu ("menu"); the upgrade counters
// ("ridesUpgrade"). Listed in docs/sim.md.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class EnergyStateDump final : public StateDumpPart {
 public:
  // After the establishments' own part, whose entries it adds to.
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
