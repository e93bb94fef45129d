/*
 * Loads text and JSON through an asset reader, either one passed in or one opened on the built-in
 * folder for that single call. The text loader answers nullopt for a missing or unreadable file,
 * while the JSON loader lets the reader's error reach the caller.
 */
#include "game/content/Assets.h"

#include "engine/assets/FolderAssetReader.h"
#include "engine/log/Log.h"

namespace fairground {

std::filesystem::path BuiltInAssetsFolder() { return FAIRGROUND_ASSETS_DIR; }

std::unique_ptr<engine::AssetReader> OpenBuiltInAssets() {
  return std::make_unique<engine::FolderAssetReader>(BuiltInAssetsFolder());
}

std::filesystem::path AssetPath(const std::string& relative) {
  return BuiltInAssetsFolder() / relative;
}

std::optional<std::string> LoadTextAsset(const engine::AssetReader& assets,
                                         const std::string& relative) {
  if (!assets.Contains(relative)) return std::nullopt;
  try {
    return assets.Read(relative);
  } catch (const engine::AssetError& e) {  // there, but unreadable: the caller says what is missing
    engine::Log::Error(e.what());
    return std::nullopt;
  }
}

nlohmann::json LoadJsonAsset(const engine::AssetReader& assets, const std::string& relative) {
  const std::string text = assets.Read(relative);
  // Parsing with exceptions off marks bad input as discarded, so the error thrown below can name
  // the asset and the reader.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded())
    throw engine::AssetError(std::string("asset '")
                                 .append(relative)
                                 .append("' in ")
                                 .append(assets.Describe())
                                 .append(" is not valid JSON"));
  return json;
}

std::optional<std::string> LoadTextAsset(const std::string& relative) {
  // The temporary reader lives until the call ends, and the text is returned by value, so nothing
  // depends on the reader afterwards.
  return LoadTextAsset(*OpenBuiltInAssets(), relative);
}

nlohmann::json LoadJsonAsset(const std::string& relative) {
  return LoadJsonAsset(*OpenBuiltInAssets(), relative);
}

}  // namespace fairground
