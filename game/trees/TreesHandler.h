// The registry of every tree in the park: it fixes each tree's index, holds the earning of a cut
// part by tree type, and keeps every tree's cut stage in the tree-state file, rewritten at once
// whenever a stage changes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace fairground {

class TreesHandler : public engine::Singleton<TreesHandler> {
 public:
  // One tree's persisted state: the parts it still has (full stage 2 or 3, 0 when felled).
  struct TreesStatusData {
    // What a record reads as when its "cutStage" is not a whole number an int holds (a string,
    // 1.7, 1e10, a misspelt member): out of every tree's range, so it is repaired.
    static constexpr int kUnreadable = -2147483647 - 1;
    int cutStage = 0;
    bool operator==(const TreesStatusData&) const = default;
  };

  int _2stagedTreeEarningPerHit = 0;
  int _3stagedTreeEarningPerHit = 0;
  std::vector<engine::Ref<engine::GameObject>> treeObjects;
  std::vector<TreesStatusData> treeStatuses;
  std::string path;

  // The start-up runs here, or earlier when a tree activates first (Started()).
  void Awake() override;

  // The registry's start-up: first-run records, then the file, repaired to one valid record per
  // tree. Runs once; trees call it before they read their stage, whatever the wake order.
  // A file that is there is never replaced because the first-run flag reads absent, and one
  // that is there but cannot be read is left alone: the trees start at full stage and their
  // cuts are not saved this session.
  void Started();

  void WriteStoreFile();
  void ReadStoreFile();
  void Read(const std::string& completePath);
  void Write(const std::string& completePath);
  void PopulateData();

  // "Store Data" followed by `path`.
  std::string FileName() const;
  // 3 for a registered 3-stage tree, 2 otherwise.
  int FullStage(std::size_t index) const;
  // Stores a tree's new stage and rewrites the file; an index outside the registry is logged.
  void SetStage(int index, int cutStage);

 private:
  // Extends or cuts back the records to the registry and sets every stage outside its tree's
  // range back to full; true when anything changed.
  bool RepairStatuses();
  // Reads the file at start, telling a first run from a missing, unreadable or damaged file.
  void LoadAtStart();
  void FullStages();

  bool started_ = false;
  // False while the file is there but unreadable: writing it would replace the player's trees.
  bool fileUsable_ = true;
};

void to_json(nlohmann::ordered_json& j, const TreesHandler::TreesStatusData& d);
void from_json(const nlohmann::ordered_json& j, TreesHandler::TreesStatusData& d);

}  // namespace fairground
