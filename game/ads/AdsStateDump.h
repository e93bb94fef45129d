// The adverts' part of the state dump: which formats the ad manager holds loaded, how many
// interstitials it has shown, and the response handler's reward flags.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class AdsStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
