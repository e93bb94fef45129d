// Reading the game's data assets (JSON under assets/, or inside assets.zip) through the engine's
// asset reader. A missing or broken asset is a build fault, not a player's: it stops with the
// file's name, where it was looked for and the parser's reason.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/AssetReader.h"

namespace fairground {

// The assets folder of the source tree: what the desktop game and the runner read when not told
// otherwise, and what tests read.
std::filesystem::path BuiltInAssetsFolder();
std::unique_ptr<engine::AssetReader> OpenBuiltInAssets();
// A file of the built-in folder, for tests that look at the folder itself.
std::filesystem::path AssetPath(const std::string& relative);

// The asset's text, or nullopt when it is missing or cannot be read (a refused path too).
std::optional<std::string> LoadTextAsset(const engine::AssetReader& assets,
                                         const std::string& relative);
// Throws engine::AssetError naming the file when it is missing, refused or not valid JSON.
nlohmann::json LoadJsonAsset(const engine::AssetReader& assets, const std::string& relative);
// The same from the built-in folder.
std::optional<std::string> LoadTextAsset(const std::string& relative);
nlohmann::json LoadJsonAsset(const std::string& relative);

}  // namespace fairground
