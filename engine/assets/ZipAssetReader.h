// Assets read from inside a zip archive with libzip, as they are read from an Android package.
// The archive is opened once, read-only, and kept open; entries are found by their exact name,
// under an entry prefix: none for build/assets.zip, "assets/" inside an .apk, where the package
// keeps the files of its assets folder. Single-threaded: the game reads its assets on the main
// thread at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetReader.h"

namespace engine {

class ZipAssetReader final : public AssetReader {
 public:
  // Throws AssetError naming the file when it is missing or not a zip archive libzip can read.
  explicit ZipAssetReader(const std::filesystem::path& archive, std::string entryPrefix = "");
  ~ZipAssetReader() override;

  std::string Describe() const override;

  // Largest entry read: a bigger size in the directory is a damaged archive, not an asset.
  static constexpr std::uint64_t kMaxEntryBytes = 256ull << 20;

 protected:
  bool ReadChecked(const std::string& path, std::string& bytes, std::string& error) const override;
  bool ContainsChecked(const std::string& path) const override;

 private:
  struct Archive;
  std::filesystem::path archive_;
  std::string prefix_;
  std::unique_ptr<Archive> zip_;
};

}  // namespace engine
