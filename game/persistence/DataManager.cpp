/*
 * Passes whole-file text between callers and FileHandler: the store pair builds the file name from
 * the current `path` at each call and places it in the data folder, the other pair takes a
 * complete path as given.
 */
#include "game/persistence/DataManager.h"

#include "game/persistence/FileHandler.h"

namespace fairground {

std::string DataManager::ReadStoreFile() const {
  return FileHandler::ReadFile(FileHandler::GetPath(StoreDataFileName(path)));
}

bool DataManager::WriteStoreFile(const std::string& content) const {
  return FileHandler::WriteFile(FileHandler::GetPath(StoreDataFileName(path)), content);
}

std::string DataManager::Read(const std::string& completePath) const {
  return FileHandler::ReadFile(completePath);
}

bool DataManager::Write(const std::string& completePath, const std::string& content) const {
  return FileHandler::WriteFile(completePath, content);
}

}  // namespace fairground
