// Reading the game's data assets (JSON under assets/). A missing or broken asset is a build
// fault, not a player's: it stops with the file's name and the parser's reason.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace fairground {

std::string AssetPath(const std::string& relative);
// The asset's text, or nullopt when it cannot be read.
std::optional<std::string> LoadTextAsset(const std::string& relative);
// Throws std::runtime_error naming the file when it is missing or not valid JSON.
nlohmann::json LoadJsonAsset(const std::string& relative);

}  // namespace fairground
