/*
 * Keeps the list of upgrade records in memory and in step with its JSON file. Start either writes
 * the defaults or calls Read, which takes the stored list, rebuilds it, or falls back to unsaved
 * defaults. Later counts go through WriteDataInJsonFile, which changes one record and saves the
 * whole list. Saves pass through Write, which does nothing once the file has proved unreadable in
 * this session.
 */
#include "game/building/RidesUpgradeManager.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameManager.h"
#include "game/persistence/FileHandler.h"
#include "game/persistence/PrefKeys.h"

namespace fairground {

namespace {

// A whole, non-negative count that an int holds, or nothing.
std::optional<int> Count(const nlohmann::ordered_json& record, const char* name) {
  auto it = record.find(name);
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  // The range is checked on the 64-bit value before it is narrowed to int: 1000000 passes, 1000001
  // gives nothing.
  const auto v = it->get<std::int64_t>();
  if (v < 0 || v > 1000000) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const RidesUpgradeManager::RidesUpgrades& r) {
  j["currentUpgrade"] = r.currentUpgrade;
  j["maxUpgrade"] = r.maxUpgrade;
}

void from_json(const nlohmann::ordered_json& j, RidesUpgradeManager::RidesUpgrades& r) {
  ReadMember(j, "currentUpgrade", r.currentUpgrade);
  ReadMember(j, "maxUpgrade", r.maxUpgrade);
}

void RidesUpgradeManager::Awake() {
  if (Instance() != this) engine().Destroy(gameObject());
}

void RidesUpgradeManager::Start() {
  auto& prefs = engine().prefs();
  if (prefs.GetInt(prefs::kJson) != 0) {
    Read(kFileName);
    return;
  }
  // If the flag is kept but the app ends before the file is written, the next start finds the file
  // missing and Rebuild writes the defaults.
  prefs.SetInt(prefs::kJson, 1);
  PopulateData();
  WriteStoreFile();
}

void RidesUpgradeManager::PopulateData() {
  // Appends to the list, so the list must be empty beforehand; Read clears it before any path that
  // leads here.
  for (int max : kDefaultMaxUpgrade) ridesUpgradee.push_back({0, max});
}

void RidesUpgradeManager::WriteStoreFile() { Write(kFileName); }

void RidesUpgradeManager::Read(const std::string& name) {
  ridesUpgradee.clear();
  const std::string full = FileHandler::GetPath(name);
  const engine::FileRead found = engine::ReadFileChecked(full);
  // Unreadable is kept apart from Missing: rebuilding here would overwrite a file that may still
  // hold good counts, so saving is switched off instead.
  if (found.outcome == engine::FileRead::Outcome::Unreadable) {
    // There but not readable now: the counts start from the defaults and the file is kept.
    fileUsable_ = false;
    PopulateData();
    engine::Log::Error("cannot read '" + name + "' (" + found.error +
                       "); left it as it is: the upgrade counts start at 0 and are not saved "
                       "this session");
    return;
  }
  if (found.outcome == engine::FileRead::Outcome::Missing)
    return Rebuild("is missing", std::string());
  // Fewer than six records counts as damaged, because the park level is used as an index; a longer
  // list is accepted as it is.
  if (auto records = JsonHelper::FromJson<RidesUpgrades>(found.contents);
      records && records->size() >= std::size(kDefaultMaxUpgrade)) {
    ridesUpgradee = std::move(*records);
    return;
  }
  Rebuild("is empty or not a list of six records", found.contents);
}

// Starts from the defaults and copies over only the current counts, so the maximums always come
// from kDefaultMaxUpgrade. A file with three good records keeps those three counts and leaves the
// other three at 0.
void RidesUpgradeManager::Rebuild(const std::string& why, const std::string& contents) {
  PopulateData();
  int kept = 0;
  // With exceptions off, empty or broken text gives a value that is not an object, so the defaults
  // simply stand.
  auto parsed = nlohmann::ordered_json::parse(contents, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_object())
    if (auto items = parsed.find("Items"); items != parsed.end() && items->is_array())
      for (std::size_t i = 0; i < items->size() && i < ridesUpgradee.size(); ++i)
        if ((*items)[i].is_object())
          if (auto n = Count((*items)[i], "currentUpgrade")) {
            ridesUpgradee[i].currentUpgrade = *n;
            ++kept;
          }
  engine::Log::Error("'" + kFileName + "' " + why + ": rebuilt the six upgrade records (" +
                     std::to_string(kept) + " counts kept)");
  Write(kFileName);
}

void RidesUpgradeManager::Write(const std::string& name) {
  if (!fileUsable_) return;
  FileHandler::SaveToJSON(ridesUpgradee, name);
}

void RidesUpgradeManager::WriteDataInJsonFile() {
  GameManager* gm = GameManager::Instance();
  const int level = gm ? gm->gameLevel : 0;
  if (level < 0 || static_cast<std::size_t>(level) >= ridesUpgradee.size()) {
    engine::Log::Error("no upgrade record for park level " + std::to_string(level));
    return;
  }
  const RidesUpgrades old = ridesUpgradee[static_cast<std::size_t>(level)];
  // The new record goes in before the old one, which moves up one place and is then erased. At
  // level 2 a record {1, 2} becomes {2, 2} at index 2, the old one is removed from index 3, and
  // the list keeps its length.
  ridesUpgradee.insert(ridesUpgradee.begin() + level, {old.currentUpgrade + 1, old.maxUpgrade});
  ridesUpgradee.erase(ridesUpgradee.begin() + level + 1);
  Write(kFileName);
}

}  // namespace fairground
