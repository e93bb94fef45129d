// Dump fields of the park levels and the task list: "tasks", "taskSlots", "levelUpPanel",
// "areas" (docs/sim.md).
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class LevelStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
