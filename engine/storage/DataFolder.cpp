// Finds and creates the persistent data folder. A relative XDG_DATA_HOME is ignored, as the XDG
// rules ask, so the folder never depends on the directory the game was started from.
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) {
      return base / "fairground";
    }
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    throw std::runtime_error(
        "cannot find the data folder: HOME is not set (pass --data-dir to choose one)");
  }
  return std::filesystem::path(home) / ".local" / "share" / "fairground";
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::optional<std::filesystem::path> overrideDir) {
  const std::filesystem::path folder =
      overrideDir && !overrideDir->empty() ? *overrideDir : DefaultDataFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // create_directories reports success for an existing path even when it is a file.
  if (ec || !std::filesystem::is_directory(folder)) {
    throw std::runtime_error("cannot create the data folder " + folder.string() + ": " +
                             (ec ? ec.message() : std::string("a file is in the way")));
  }
  return folder;
}

}  // namespace engine
