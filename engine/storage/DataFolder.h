// Finds the persistent data folder where the park keeps its preferences and save files:
// --data-dir if given, else the XDG data home, else ~/.local/share/fairground.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Returns the folder, created if missing. Throws std::runtime_error naming the folder if it
// cannot be created, or if there is no override and neither XDG_DATA_HOME nor HOME is usable.
std::filesystem::path ResolveDataFolder(std::optional<std::filesystem::path> overrideDir);

}  // namespace engine
