// The decorations part of the state dump: every decoration site, its kind, whether it is out in
// the park and built, and what is still to pay.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class DecorationStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
