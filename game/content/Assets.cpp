#include "game/content/Assets.h"

#include <stdexcept>

#include "engine/storage/FileIO.h"

namespace fairground {

std::string AssetPath(const std::string& relative) {
  return std::string(FAIRGROUND_ASSETS_DIR) + "/" + relative;
}

std::optional<std::string> LoadTextAsset(const std::string& relative) {
  return engine::ReadWholeFile(AssetPath(relative));
}

nlohmann::json LoadJsonAsset(const std::string& relative) {
  const std::string path = AssetPath(relative);
  auto text = LoadTextAsset(relative);
  if (!text) throw std::runtime_error("asset '" + path + "' is missing");
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) throw std::runtime_error("asset '" + path + "' is not valid JSON");
  return json;
}

}  // namespace fairground
