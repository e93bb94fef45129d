// The trees' part of the state dump: every tree (place, parts left, standing) and how many
// trees stand in each region.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class TreeStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
