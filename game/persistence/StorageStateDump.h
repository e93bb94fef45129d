// The stored part of the state dump: every preference with its value, and every game file in
// the persistent data folder with its whole text (the engine's own files left out).
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class StorageStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
