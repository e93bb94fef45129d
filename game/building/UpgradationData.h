// The upgrade data table: one row per kind of establishment with its build cost, base visitors
// per minute, profit per visitor and tank size. Build sites and built establishments read it;
// the values live in assets/economy/upgrades.json.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"

namespace fairground {

struct UpgradationData {
  PropertyType propertyType = PropertyType::JoystickArcade;  // informational; rows go by index
  int visitorsPerMinute = 0;
  int profitPerVisitor = 0;
  int maxUpgradeLevel = 0;  // no rule reads it: the cap is GameManager::maxUpgradeLevelNow
  int buildCost = 0;
  float fuelCapacity = 0;
};

class UpgradationDataObject {
 public:
  // Indexed by the PropertyType value.
  std::vector<UpgradationData> upgradationData;

  // The row of a kind; a missing row is a content fault, so it throws std::out_of_range.
  const UpgradationData& Row(int propertyType) const;
  const UpgradationData& Row(PropertyType type) const { return Row(static_cast<int>(type)); }

  // Reads {"upgradationData": [row, ...]}: one row per PropertyType, in PropertyType order,
  // each naming its kind. Throws std::runtime_error saying which row is wrong.
  static UpgradationDataObject FromJson(const nlohmann::json& json);
};

// The kind's name as the data files write it ("PirateShip"), and back.
const char* PropertyTypeName(PropertyType type);
bool PropertyTypeFromName(const std::string& name, PropertyType& out);

}  // namespace fairground
