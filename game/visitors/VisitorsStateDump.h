// The visitors' part of the state dump: how many visitors there are and what they do, and each
// establishment's queue and work cycle (added to its entry of "establishments").
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class VisitorsStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
