#include "game/trees/TreesHandler.h"

#include <algorithm>

#include "engine/log/Log.h"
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
  ReadMember(j, "cutStage", d.cutStage);
}

void TreesHandler::Awake() { Started(); }

void TreesHandler::Started() {
  if (started_) return;
  started_ = true;
  auto& prefs = engine().prefs();
  if (prefs.GetInt(prefs::kFirst) == 0) {
    PopulateData();
    prefs.SetInt(prefs::kFirst, 1);
    WriteStoreFile();
  }
  ReadStoreFile();
  // A lost, damaged or outdated file would leave trees without a record (or with a stage their
  // model cannot show); rebuild what is missing at full stage and keep the rest.
  if (RepairStatuses()) {
    engine::Log::Warning("'" + FileName() + "' did not match the park's " +
                         std::to_string(treeObjects.size()) + " trees; repaired");
    WriteStoreFile();
  }
}

std::string TreesHandler::FileName() const { return StoreDataFileName(path); }

int TreesHandler::FullStage(std::size_t index) const {
  if (index >= treeObjects.size() || !treeObjects[index]) return 2;
  const auto* tree = treeObjects[index]->GetComponent<TreeClass>();
  return tree && tree->treeType == TreeType::_3stagedTree ? 3 : 2;
}

void TreesHandler::PopulateData() {
  treeStatuses.clear();
  for (std::size_t i = 0; i < treeObjects.size(); ++i) treeStatuses.push_back({FullStage(i)});
  WriteStoreFile();
}

bool TreesHandler::RepairStatuses() {
  bool changed = false;
  if (treeStatuses.size() > treeObjects.size()) {
    treeStatuses.resize(treeObjects.size());
    changed = true;
  }
  for (std::size_t i = 0; i < treeObjects.size(); ++i) {
    const int full = FullStage(i);
    if (i >= treeStatuses.size()) {
      treeStatuses.push_back({full});
      changed = true;
      continue;
    }
    int& stage = treeStatuses[i].cutStage;
    const int clamped = std::clamp(stage, 0, full);
    if (clamped != stage) {
      stage = clamped;
      changed = true;
    }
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
