// File utilities of the game's two JSON files in the persistent data folder. Writes replace the
// file atomically, so a crash or a full disk leaves the old file or the new one, never a torn one.
#pragma once

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/persistence/JsonHelper.h"

namespace fairground {

class FileHandler {
 public:
  // The persistent data folder + "/" + filename.
  static std::string GetPath(const std::string& filename);
  // Replaces the file with `content`; false (and a logged error, old file kept) on failure.
  // Nothing is written while the preferences live in memory only: the file would disagree with
  // the store on the next start. A failure is told to the engine's save status.
  static bool WriteFile(const std::string& path, const std::string& content);
  // Game files may be written now: the preferences store writes to its file.
  static bool MayWrite();
  // The whole text, or an empty string when the file does not exist or cannot be read.
  static std::string ReadFile(const std::string& path);

  template <class T>
  static std::vector<T> ReadListFromJSON(const std::string& filename) {
    std::string text = ReadFile(GetPath(filename));
    if (text.empty() || text == "{}") return {};
    if (auto items = JsonHelper::FromJson<T>(text)) return std::move(*items);
    // Unreadable content is treated like an empty file; the owner rewrites it on its next save.
    engine::Log::Error("'" + filename + "' is not a valid list of records; read as empty");
    return {};
  }

  template <class T>
  static bool SaveToJSON(const std::vector<T>& toSave, const std::string& filename) {
    return WriteFile(GetPath(filename), JsonHelper::ToJson(toSave));
  }
};

}  // namespace fairground
