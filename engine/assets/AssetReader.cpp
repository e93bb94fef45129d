/*
 * Puts one gate in front of every asset read: Read and Contains pass the path through CheckPath
 * before calling a concrete reader's ReadChecked or ContainsChecked, which can then join it to
 * their root without looking at it again. Failures leave Read as an AssetError but leave Contains
 * as plain false. OpenAssets picks the concrete reader from what it finds on disk.
 */
#include "engine/assets/AssetReader.h"

#include <system_error>

#include "engine/assets/FolderAssetReader.h"
#include "engine/assets/ZipAssetReader.h"

namespace engine {

std::string AssetReader::CheckPath(std::string_view path) {
  if (path.empty()) return "an empty asset path";
  if (path.front() == '/') return "an absolute path is outside the assets";
  if (path.find('\\') != std::string_view::npos) return "asset paths use '/' between their parts";
  if (path.find('\0') != std::string_view::npos) return "a NUL byte in an asset path";
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: "a/" yields the part "a",
  // then an empty part at start 2. Only a whole ".." part is refused, so "a..b" passes.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty()) return "an empty part in an asset path";
    if (part == "..") return "'..' would leave the assets";
    if (part == ".") return "a '.' part in an asset path";
    start = end + 1;
  }
  return "";
}

std::string AssetReader::Read(std::string_view path) const {
  const std::string name(path);
  std::string message = "asset '";
  message.append(name).append("'");
  if (std::string why = CheckPath(path); !why.empty())
    throw AssetError(message.append(" refused: ").append(why));
  std::string bytes, error;
  if (ReadChecked(name, bytes, error)) return bytes;
  // An empty error is how a reader says "missing"; one that fails for another reason has to set a
  // text.
  if (error.empty()) throw AssetError(message.append(" is missing from ").append(Describe()));
  throw AssetError(
      message.append(" in ").append(Describe()).append(" cannot be read: ").append(error));
}

bool AssetReader::Contains(std::string_view path) const {
  return CheckPath(path).empty() && ContainsChecked(std::string(path));
}

std::unique_ptr<AssetReader> OpenAssets(const std::filesystem::path& location) {
  std::error_code ec;
  const auto status = std::filesystem::status(location, ec);
  if (ec || !std::filesystem::exists(status))
    throw AssetError(std::string("assets '")
                         .append(location.string())
                         .append("' not found (a folder or a .zip archive)"));
  // Tested before the extension, so a folder whose name ends in .apk is still read as a folder.
  if (std::filesystem::is_directory(status)) return std::make_unique<FolderAssetReader>(location);
  // An Android package keeps the files of its assets folder under "assets/".
  if (location.extension() == ".apk") return std::make_unique<ZipAssetReader>(location, "assets/");
  return std::make_unique<ZipAssetReader>(location);
}

}  // namespace engine
