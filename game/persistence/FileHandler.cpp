#include "game/persistence/FileHandler.h"

#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"

namespace fairground {

std::string FileHandler::GetPath(const std::string& filename) {
  engine::Engine* e = engine::Engine::Current();
  std::string folder = e ? e->dataFolder().string() : std::string(".");
  if (folder.empty()) folder = ".";
  return folder + "/" + filename;
}

bool FileHandler::WriteFile(const std::string& path, const std::string& content) {
  return engine::WriteFileAtomic(path, content);
}

std::string FileHandler::ReadFile(const std::string& path) {
  return engine::ReadWholeFile(path).value_or(std::string{});
}

}  // namespace fairground
