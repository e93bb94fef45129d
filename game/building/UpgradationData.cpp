/*
 * Loads the upgrade table from JSON and maps kinds of establishment to and from the names written
 * there. FromJson checks the row count, the order of the names and the value ranges once, so Row
 * has only the index to check. Both name functions and the order check read the same name array,
 * which ties the JSON order to the enum order.
 */
#include "game/building/UpgradationData.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace fairground {

namespace {

// A name's position here is its enum value. A list shorter than kPropertyTypeCount still compiles
// and leaves null pointers at the end, so a new kind needs its name added in the same place.
constexpr std::array<const char*, kPropertyTypeCount> kNames = {
    "JoystickArcade", "RoundRockets", "MerryGoRound", "PirateShip",   "HauntedHouse",
    "MilleniumWheel", "DropTower",    "TopSpin",      "PopcornStand", "JuiceStand",
    "HotDogCart",     "IceCreamCart", "OriganoDeli",  "FeddysBistro"};

}  // namespace

const char* PropertyTypeName(PropertyType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kPropertyTypeCount ? kNames[static_cast<std::size_t>(i)] : "?";
}

// Matches the exact spelling, case included; out is left untouched when no name fits.
bool PropertyTypeFromName(const std::string& name, PropertyType& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      out = static_cast<PropertyType>(i);
      return true;
    }
  }
  return false;
}

const UpgradationData& UpgradationDataObject::Row(int propertyType) const {
  // A table that FromJson has not filled is empty, so every index throws.
  if (propertyType < 0 || static_cast<std::size_t>(propertyType) >= upgradationData.size())
    throw std::out_of_range("upgrade data has no row " + std::to_string(propertyType));
  return upgradationData[static_cast<std::size_t>(propertyType)];
}

UpgradationDataObject UpgradationDataObject::FromJson(const nlohmann::json& json) {
  UpgradationDataObject table;
  const auto& rows = json.at("upgradationData");
  if (!rows.is_array() || rows.size() != static_cast<std::size_t>(kPropertyTypeCount))
    throw std::runtime_error("upgrade data needs " + std::to_string(kPropertyTypeCount) +
                             " rows, one per kind");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const std::string name = r.at("propertyType").get<std::string>();
    UpgradationData row;
    // The table is read by index, so a row out of place would price the wrong establishment.
    if (!PropertyTypeFromName(name, row.propertyType) ||
        static_cast<std::size_t>(row.propertyType) != i)
      throw std::runtime_error("upgrade data row " + std::to_string(i) + " is '" + name +
                               "', expected '" + kNames[i] + "'");
    row.visitorsPerMinute = r.at("visitorsPerMinute").get<int>();
    row.profitPerVisitor = r.at("profitPerVisitor").get<int>();
    row.maxUpgradeLevel = r.at("maxUpgradeLevel").get<int>();
    row.buildCost = r.at("buildCost").get<int>();
    row.fuelCapacity = r.at("fuelCapacity").get<float>();
    // Zero visitors or zero profit is accepted, but build cost and tank size must be above zero.
    if (row.buildCost <= 0 || row.profitPerVisitor < 0 || row.visitorsPerMinute < 0 ||
        row.fuelCapacity <= 0)
      throw std::runtime_error("upgrade data row '" + name + "' has a value out of range");
    table.upgradationData.push_back(row);
  }
  return table;
}

}  // namespace fairground
