/*
 * Fills three members of the dump: the save status, the preferences by key and the text of the
 * data folder's files by name. The two helpers start from an explicit empty object, so a store or
 * folder with no entries appears as {} and not as null.
 */
#include "game/persistence/StorageStateDump.h"

#include <filesystem>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"

namespace fairground {

namespace {

nlohmann::json Preferences(engine::Engine& engine) {
  nlohmann::json prefs = nlohmann::json::object();
  // The visitor receives the alternative the variant holds, so numbers and strings keep their own
  // JSON types.
  for (const auto& entry : engine.prefs().All())
    std::visit([&](const auto& v) { prefs[entry.key] = v; }, entry.value);
  return prefs;
}

nlohmann::json Files(const std::filesystem::path& dataFolder) {
  // The game's record files: everything in the folder that is not the engine's own.
  nlohmann::json files = nlohmann::json::object();
  if (dataFolder.empty()) return files;
  // With an error code, a folder that cannot be opened yields no entries instead of throwing.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    // Prefixes instead of whole names, so companions such as prefs.sqlite-wal are skipped too.
    if (name.starts_with("prefs.sqlite") || name.starts_with(".") ||
        name.starts_with("fairground.log") || name.starts_with("analytics.jsonl") ||
        name.find(".damaged-") != std::string::npos)
      continue;
    // Cached house-advert pictures are bytes, not records; the houseAd field lists them.
    if (name.starts_with("house-ad-")) continue;
    // A file that cannot be read is still listed, with empty text.
    files[name] = engine::ReadWholeFile(entry.path()).value_or("");
  }
  return files;
}

}  // namespace

void StorageStateDump::WriteState(engine::Engine& engine, nlohmann::json& dump) const {
  const engine::SaveStatus& saves = engine.saveStatus();
  dump["saves"] = {
      {"saving", saves.saving()},
      {"failedThisRun", saves.failedThisRun()},
      {"notice", saves.saving() ? nlohmann::json(nullptr) : nlohmann::json(saves.notice())}};
  dump["preferences"] = Preferences(engine);
  dump["files"] = Files(engine.dataFolder());
}

}  // namespace fairground
