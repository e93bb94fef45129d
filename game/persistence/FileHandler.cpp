#include "game/persistence/FileHandler.h"

#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"

namespace fairground {

std::string FileHandler::GetPath(const std::string& filename) {
  engine::Engine* e = engine::Engine::Current();
  std::filesystem::path folder =
      e && !e->dataFolder().empty() ? e->dataFolder() : std::filesystem::path(".");
  return (folder / filename).string();
}

bool FileHandler::MayWrite() {
  engine::Engine* e = engine::Engine::Current();
  return e == nullptr || e->prefs().IsOpen();
}

bool FileHandler::WriteFile(const std::string& path, const std::string& content) {
  engine::Engine* e = engine::Engine::Current();
  if (!MayWrite()) return false;  // the store already says progress is not being saved
  // The game rewrites its files at every change (a tree cut, an upgrade): crash-safe replacement
  // without waiting for the disk each time.
  const bool ok = engine::WriteFileAtomic(path, content, engine::Durability::Flush);
  if (e) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (ok)
      e->saveStatus().Recovered(name);
    else
      e->saveStatus().Failing(name, "cannot write '" + name + "'");
  }
  return ok;
}

std::string FileHandler::ReadFile(const std::string& path) {
  return engine::ReadWholeFile(path).value_or(std::string{});
}

}  // namespace fairground
