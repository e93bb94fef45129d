#include "game/persistence/FileHandler.h"

#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"

namespace fairground {

std::string FileHandler::GetPath(const std::string& filename) {
  engine::Engine* e = engine::Engine::Current();
  std::filesystem::path folder =
      e && !e->dataFolder().empty() ? e->dataFolder() : std::filesystem::path(".");
  return (folder / filename).string();
}

bool FileHandler::WriteFile(const std::string& path, const std::string& content) {
  // The game rewrites its files at every change (a tree cut, an upgrade): crash-safe replacement
  // without waiting for the disk each time.
  return engine::WriteFileAtomic(path, content, engine::Durability::Flush);
}

std::string FileHandler::ReadFile(const std::string& path) {
  return engine::ReadWholeFile(path).value_or(std::string{});
}

}  // namespace fairground
