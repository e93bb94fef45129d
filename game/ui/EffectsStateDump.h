// The visual effects' part of the state dump: which tree parts pulse with an outline, which
// scenery is faded, and what the avatar's view ray last met.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class EffectsStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
