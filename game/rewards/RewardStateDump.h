// The world rewards' part of the state dump: every reward object, the offer panel that is open,
// the gift cash panel, the axe popup and the selected axe.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class RewardStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
