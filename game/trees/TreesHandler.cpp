#include "game/trees/TreesHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/FileHandler.h"
#include "game/persistence/PrefKeys.h"
#include "game/trees/TreeClass.h"

namespace fairground {

void to_json(nlohmann::ordered_json& j, const TreesHandler::TreesStatusData& d) {
  j["cutStage"] = d.cutStage;
}

void from_json(const nlohmann::ordered_json& j, TreesHandler::TreesStatusData& d) {
  d.cutStage = TreesHandler::TreesStatusData::kUnreadable;
  const auto it = j.find("cutStage");
  if (it == j.end()) return;
  // Checked as a double first: converting 1e10 to int straight away is undefined.
  if (it->is_number_integer()) {
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                          : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                it->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits) d.cutStage = static_cast<int>(it->get<std::int64_t>());
  } else if (it->is_number_float()) {
    const double v = it->get<double>();
    if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int>::min() &&
        v <= std::numeric_limits<int>::max())
      d.cutStage = static_cast<int>(v);
  }
}

void TreesHandler::Awake() { Started(); }

void TreesHandler::Started() {
  if (started_) return;
  started_ = true;
  LoadAtStart();
  // A lost, damaged or outdated file would leave trees without a record (or with a stage their
  // model cannot show); rebuild what is missing at full stage and keep the rest.
  const std::size_t records = treeStatuses.size();
  if (RepairStatuses()) {
    if (records != treeObjects.size()) {
      // Built with append: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string(...).
      std::string message = "'";
      message.append(FileName()).append("' held ").append(std::to_string(records));
      message.append(" records for the park's ").append(std::to_string(treeObjects.size()));
      message.append(" trees; repaired");
      engine::Log::Warning(message);
    }
    WriteStoreFile();
  }
}

void TreesHandler::LoadAtStart() {
  const std::string name = FileName();
  const std::string full = FileHandler::GetPath(name);
  const engine::FileRead found = engine::ReadFileChecked(full);
  auto& prefs = engine().prefs();

  if (found.outcome == engine::FileRead::Outcome::Unreadable) {
    fileUsable_ = false;
    engine::Log::Error("cannot read '" + name + "' (" + found.error +
                       "); left it as it is: the trees start at full stage and their cuts are "
                       "not saved this session");
    engine().saveStatus().Failing(name, "cannot read '" + name + "' (" + found.error + ")");
    FullStages();
    return;
  }
  if (found.outcome == engine::FileRead::Outcome::Missing) {
    if (prefs.GetInt(prefs::kFirst) == 0) {
      PopulateData();
      prefs.SetInt(prefs::kFirst, 1);
      WriteStoreFile();
    } else {
      engine::Log::Error("'" + name +
                         "' is missing: every tree starts again at full stage (nothing was "
                         "kept aside)");
      FullStages();
      WriteStoreFile();
    }
    return;
  }
  // The file is there: whatever the first-run flag says (a reset store, a store in memory),
  // it is the park's record of its trees.
  if (prefs.GetInt(prefs::kFirst) == 0) prefs.SetInt(prefs::kFirst, 1);
  if (found.contents.empty() || found.contents == "{}") {
    engine::Log::Error("'" + name + "' was empty: every tree starts again at full stage");
    treeStatuses.clear();
    return;
  }
  if (auto records = JsonHelper::FromJson<TreesStatusData>(found.contents)) {
    treeStatuses = std::move(*records);
    return;
  }
  treeStatuses.clear();
  if (!FileHandler::MayWrite()) {
    engine::Log::Error("'" + name + "' is not a valid list of records; left it as it is");
    return;
  }
  const auto kept = engine::KeepAside(full);
  engine::Log::Error("'" + name + "' is not a valid list of records: every tree starts again " +
                     "at full stage" +
                     (kept ? "; kept the old file aside as '" + kept->filename().string() + "'"
                           : std::string("; the old file could not be kept aside")));
}

void TreesHandler::FullStages() {
  treeStatuses.clear();
  for (std::size_t i = 0; i < treeObjects.size(); ++i) treeStatuses.push_back({FullStage(i)});
}

std::string TreesHandler::FileName() const { return StoreDataFileName(path); }

int TreesHandler::FullStage(std::size_t index) const {
  if (index >= treeObjects.size() || !treeObjects[index]) return 2;
  const auto* tree = treeObjects[index]->GetComponent<TreeClass>();
  return tree && tree->treeType == TreeType::_3stagedTree ? 3 : 2;
}

void TreesHandler::PopulateData() {
  FullStages();
  WriteStoreFile();
}

bool TreesHandler::RepairStatuses() {
  bool changed = false;
  if (treeStatuses.size() > treeObjects.size()) {
    treeStatuses.resize(treeObjects.size());
    changed = true;
  }
  std::string repaired;
  int repairs = 0;
  for (std::size_t i = 0; i < treeObjects.size(); ++i) {
    const int full = FullStage(i);
    if (i >= treeStatuses.size()) {
      treeStatuses.push_back({full});
      changed = true;
      continue;
    }
    // Not a stage this tree can have: never read it as felled, give the tree back whole.
    int& stage = treeStatuses[i].cutStage;
    if (stage < 0 || stage > full) {
      stage = full;
      changed = true;
      if (++repairs <= 10) repaired += (repairs > 1 ? ", " : "") + std::to_string(i);
    }
  }
  if (repairs > 0) {
    // Built with append: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string(...).
    std::string message = "'";
    message.append(FileName()).append("': ").append(std::to_string(repairs));
    message.append(" record(s) without a whole cutStage in range (index ").append(repaired);
    message.append(repairs > 10 ? ", ..." : "").append(") set back to full stage");
    engine::Log::Error(message);
  }
  return changed;
}

void TreesHandler::SetStage(int index, int cutStage) {
  if (index < 0 || static_cast<std::size_t>(index) >= treeStatuses.size()) {
    engine::Log::Error("tree index " + std::to_string(index) + " is not in the tree registry");
    return;
  }
  treeStatuses[static_cast<std::size_t>(index)] = {cutStage};
  WriteStoreFile();
}

void TreesHandler::WriteStoreFile() { Write(FileName()); }

void TreesHandler::ReadStoreFile() { Read(FileName()); }

void TreesHandler::Read(const std::string& completePath) {
  treeStatuses = FileHandler::ReadListFromJSON<TreesStatusData>(completePath);
}

void TreesHandler::Write(const std::string& completePath) {
  if (!fileUsable_) return;
  // The same compact text JsonHelper::ToJson gives, written by hand: every cut rewrites the
  // whole file, and building a JSON tree of records is most of that cost.
  std::string text = "{\"Items\":[";
  text.reserve(16 + treeStatuses.size() * 15);
  for (std::size_t i = 0; i < treeStatuses.size(); ++i) {
    text += i == 0 ? "{\"cutStage\":" : ",{\"cutStage\":";
    text += std::to_string(treeStatuses[i].cutStage);
    text += '}';
  }
  text += "]}";
  FileHandler::WriteFile(FileHandler::GetPath(completePath), text);
}

}  // namespace fairground
