// The house adverts' part of the state dump ("houseAd"): the catalogue's size, the rotation, the
// prepared advert, whether the panel is shown, the pictures downloaded in this run and the cache
// files that exist for the catalogue's entries.
#pragma once

#include "game/core/StateDump.h"

namespace fairground {

class HouseAdStateDump final : public StateDumpPart {
 public:
  void WriteState(engine::Engine& engine, nlohmann::json& dump) const override;
};

}  // namespace fairground
