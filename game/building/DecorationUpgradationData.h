// The decoration cost table: one row per kind of decoration (lamp, pot, bench, gate, wall) with
// its build cost. Decoration sites read it; the values live in assets/economy/decorations.json.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"

namespace fairground {

inline constexpr int kDecorTypeCount = 5;

struct DecorUpgradation {
  DecorType propertyType = DecorType::Lamp;  // informational; rows go by index
  int buildCost = 0;
};

class DecorationUpgradationData {
 public:
  // Indexed by the DecorType value.
  std::vector<DecorUpgradation> decorUpgradationData;

  // The row of a kind; a missing row is a content fault, so it throws std::out_of_range.
  const DecorUpgradation& Row(int decorType) const;

  // Reads {"decorUpgradationData": [row, ...]}: one row per DecorType, in DecorType order, each
  // naming its kind. Throws std::runtime_error saying which row is wrong.
  static DecorationUpgradationData FromJson(const nlohmann::json& json);
};

// The kind's name as the data files and the dump write it ("Bench"), and back.
const char* DecorTypeName(DecorType type);
bool DecorTypeFromName(const std::string& name, DecorType& out);

}  // namespace fairground
