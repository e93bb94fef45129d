// The store-file component: on its first frame it forms the tree-state file name from `path`.
// It reads and writes nothing itself; the tree registry owns that file.
#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace fairground {

inline constexpr const char* kStoreDataPrefix = "Store Data";

// "Store Data" followed by the scene's path value ("Store Data" alone when it is empty).
inline std::string StoreDataFileName(const std::string& path) { return kStoreDataPrefix + path; }

class DataManager : public engine::Singleton<DataManager> {
 public:
  std::string path;

  void Start() override { fileName_ = StoreDataFileName(path); }
  const std::string& fileName() const { return fileName_; }

  std::string ReadStoreFile() const;
  bool WriteStoreFile(const std::string& content) const;
  std::string Read(const std::string& completePath) const;
  bool Write(const std::string& completePath, const std::string& content) const;

 private:
  std::string fileName_;
};

}  // namespace fairground
