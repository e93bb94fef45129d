/*
 * Parses the decoration cost table and looks up its rows and kind names. FromJson checks every row
 * before returning, so a table it hands out has one positive cost per kind, and Row can index it
 * directly by the DecorType value.
 */
#include "game/building/DecorationUpgradationData.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fairground {

namespace {

// The position of a name is its DecorType value: both lookups below and the row check in FromJson
// rely on this order.
constexpr std::array<const char*, kDecorTypeCount> kNames = {"Lamp", "Pot", "Bench", "Gate",
                                                             "Wall"};

}  // namespace

const char* DecorTypeName(DecorType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kDecorTypeCount ? kNames[static_cast<std::size_t>(i)] : "?";
}

// The match is exact, capitals included; on failure `out` keeps its old value.
bool DecorTypeFromName(const std::string& name, DecorType& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      out = static_cast<DecorType>(i);
      return true;
    }
  }
  return false;
}

const DecorUpgradation& DecorationUpgradationData::Row(int decorType) const {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (decorType < 0 || static_cast<std::size_t>(decorType) >= decorUpgradationData.size())
    throw std::out_of_range("decoration cost table has no row " + std::to_string(decorType));
  return decorUpgradationData[static_cast<std::size_t>(decorType)];
}

DecorationUpgradationData DecorationUpgradationData::FromJson(const nlohmann::json& json) {
  DecorationUpgradationData table;
  // A missing key throws the JSON library's own exception, not the runtime_error used for the
  // checks below.
  const auto& rows = json.at("decorUpgradationData");
  if (!rows.is_array() || rows.size() != static_cast<std::size_t>(kDecorTypeCount))
    throw std::runtime_error("decoration cost table needs " + std::to_string(kDecorTypeCount) +
                             " rows, one per kind");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const std::string name = r.at("propertyType").get<std::string>();
    DecorUpgradation row;
    // Read by index: a row out of place would price the wrong decoration.
    if (!DecorTypeFromName(name, row.propertyType) ||
        static_cast<std::size_t>(row.propertyType) != i) {
      std::string what = "decoration cost table row " + std::to_string(i) + " is '";
      what.append(name).append("', expected '").append(kNames[i]).append("'");
      throw std::runtime_error(what);
    }
    row.buildCost = r.at("buildCost").get<int>();
    if (row.buildCost <= 0) {
      std::string what = "decoration cost table row '";
      what.append(name).append("' needs a cost above 0");
      throw std::runtime_error(what);
    }
    // Reached only by a checked row, so the vector index stays equal to the kind.
    table.decorUpgradationData.push_back(row);
  }
  return table;
}

}  // namespace fairground
