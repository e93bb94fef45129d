// The per-level upgrade counters: one record per park level with the qualifying upgrades made
// in it and the number it asks for, kept in the file "RidesUpgradeJson". The "json" preference
// makes the first start write the defaults once; level progression reads the records.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

namespace fairground {

class RidesUpgradeManager : public engine::Singleton<RidesUpgradeManager> {
 public:
  struct RidesUpgrades {
    int currentUpgrade = 0;
    int maxUpgrade = 0;
    bool operator==(const RidesUpgrades&) const = default;
  };
  static inline const std::string kFileName = "RidesUpgradeJson";
  // The upgrades each park level (0 to 5) asks for.
  static constexpr int kDefaultMaxUpgrade[6] = {0, 2, 2, 4, 6, 0};

  std::vector<RidesUpgrades> ridesUpgradee;  // index = park level

  // A second manager destroys its own object.
  void Awake() override;
  void Start() override;

  // One more qualifying upgrade in the current park level, saved.
  void WriteDataInJsonFile();
  void PopulateData();
  void WriteStoreFile();
  void Read(const std::string& name);
  void Write(const std::string& name);

 private:
  // A lost or unreadable file while "json" says it was written: the six records are rebuilt,
  // keeping every count that can still be read, and written again.
  void Rebuild(const std::string& why, const std::string& contents);
  bool fileUsable_ = true;
};

void to_json(nlohmann::ordered_json& j, const RidesUpgradeManager::RidesUpgrades& r);
void from_json(const nlohmann::ordered_json& j, RidesUpgradeManager::RidesUpgrades& r);

// The empty list of upgrade records the scene carries; nothing reads it.
class CompulsoryUpgrdeRidesData : public engine::Component {
 public:
  std::vector<RidesUpgradeManager::RidesUpgrades> treeStatuses;
};

}  // namespace fairground
