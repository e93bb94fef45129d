// Assets as plain files under a folder: the desktop's and the runner's everyday source, and the
// one tests edit fixtures in.
#pragma once

#include <filesystem>

#include "engine/assets/AssetReader.h"

namespace engine {

class FolderAssetReader final : public AssetReader {
 public:
  explicit FolderAssetReader(std::filesystem::path root) : root_(std::move(root)) {}

  std::string Describe() const override { return std::string("folder ").append(root_.string()); }
  const std::filesystem::path& root() const { return root_; }

 protected:
  bool ReadChecked(const std::string& path, std::string& bytes, std::string& error) const override;
  bool ContainsChecked(const std::string& path) const override;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
