// The one way the game reads its data assets: from a folder on the desktop, or from inside a zip
// archive (an Android package is a zip, and its assets are read straight out of it). A path is
// always relative to the asset root, with "/" between its parts; one that would climb out of the
// root (".." parts, an absolute path) is refused before anything is opened.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A missing, unreadable or refused asset; the message names the file and where it was looked for.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AssetReader {
 public:
  virtual ~AssetReader() = default;

  // The file's bytes; throws AssetError naming the file when the path is refused, the file is
  // missing or it cannot be read.
  std::string Read(std::string_view path) const;
  // False for a refused path too.
  bool Contains(std::string_view path) const;
  // Where the assets come from, for messages ("folder /x/assets", "archive build/assets.zip").
  virtual std::string Describe() const = 0;

  // Why `path` is refused as an asset path, or empty when it is a plain relative path inside the
  // root: not empty, no leading "/", no "\", no empty, "." or ".." part, no NUL.
  static std::string CheckPath(std::string_view path);

 protected:
  // `path` has passed CheckPath. Missing: false and `error` empty; unreadable: false with why.
  virtual bool ReadChecked(const std::string& path, std::string& bytes,
                           std::string& error) const = 0;
  virtual bool ContainsChecked(const std::string& path) const = 0;
};

// The assets at `location`: a folder, an Android package (.apk: its "assets/" entries), or a zip
// archive (any other regular file is opened as one). Throws AssetError when it is missing or not a
// readable archive.
std::unique_ptr<AssetReader> OpenAssets(const std::filesystem::path& location);

}  // namespace engine
