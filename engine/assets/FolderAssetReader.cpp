/*
 * Reads an asset by joining its checked path to the root folder and mapping the file outcome onto
 * the bool-and-error result that AssetReader::Read expects.
 */
#include "engine/assets/FolderAssetReader.h"

#include "engine/storage/FileIO.h"

namespace engine {

bool FolderAssetReader::ReadChecked(const std::string& path, std::string& bytes,
                                    std::string& error) const {
  std::error_code ec;
  if (std::filesystem::is_directory(root_ / path, ec)) return false;  // a folder is no asset
  FileRead read = ReadFileChecked(root_ / path);
  switch (read.outcome) {
    case FileRead::Outcome::Read:
      bytes = std::move(read.contents);
      return true;
    case FileRead::Outcome::Missing:
      return false;
    case FileRead::Outcome::Unreadable:
      // The text must not stay empty, or Read would report the file as missing instead of
      // unreadable.
      error = read.error.empty() ? "unreadable" : read.error;
      return false;
  }
  return false;
}

bool FolderAssetReader::ContainsChecked(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(root_ / path, ec);
}

}  // namespace engine
