// The park's procedural meshes, described in assets/meshes/*.json (the format is in
// docs/content.md): each file names meshes, each mesh is a list of primitive parts merged into one
// engine::Mesh, so a look costs one draw however many parts it has. A look that moves on its own
// (a ride's arm, a wheel's gondola) is a mesh of its own, named in the same file.
//
// Bad descriptions never stop the game: each fault is logged with its file and field, and the
// mesh it spoils (or a mesh nobody described) is drawn as the fallback box.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
class AssetReader;
}

namespace fairground {

struct MeshFileResult {
  // In the order of the file; a mesh with a fault is the fallback box under its name.
  std::vector<std::shared_ptr<const engine::Mesh>> meshes;
  std::vector<std::string> errors;  // "FILE: MESH.parts[N].FIELD: what is wrong"
  std::size_t partCount = 0;        // parts described (before mirrors and repeats), good meshes
};

// Parses one mesh description; `file` is the name errors carry ("meshes/pirate_ship.json").
MeshFileResult ParseMeshFile(std::string_view text, const std::string& file);

// The 2 m box standing on the ground that stands in for a mesh that could not be built.
std::shared_ptr<const engine::Mesh> FallbackMesh(const std::string& name);

class MeshLibrary {
 public:
  // Reads meshes/index.json under the assets and every file it lists. Never throws: each fault is
  // in errors() and in the engine log. Without a reader, from the built-in assets folder.
  static MeshLibrary LoadAssets(const engine::AssetReader& assets);
  static MeshLibrary LoadAssets();
  // The same from texts already read, by file name (tests).
  void AddFile(std::string_view text, const std::string& file);

  // The mesh described under `name`, or null.
  std::shared_ptr<const engine::Mesh> Find(const std::string& name) const;
  // The mesh under `name`; a missing one is logged (with `wantedBy`, the first time) and drawn as
  // the fallback, one per name, so its copies still share one draw.
  std::shared_ptr<const engine::Mesh> Get(const std::string& name,
                                          std::string_view wantedBy) const;

  const std::map<std::string, std::shared_ptr<const engine::Mesh>>& meshes() const {
    return meshes_;
  }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& files() const { return files_; }

 private:
  void Error(std::string message);

  std::map<std::string, std::shared_ptr<const engine::Mesh>> meshes_;
  std::vector<std::string> files_;
  std::vector<std::string> errors_;
  mutable std::map<std::string, std::shared_ptr<const engine::Mesh>> fallbacks_;
};

}  // namespace fairground
