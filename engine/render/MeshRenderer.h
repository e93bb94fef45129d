// Draws a mesh with materials: the low-poly look of everything in the park (trees, rides,
// stands, visitors, cash bricks). Headless it only keeps the state the front end would draw.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Procedural meshes the front end builds. Sizes in mesh space, centred on the object:
// Box 1×1×1; Sphere diameter 1; Cylinder and Capsule diameter 1, height 2 along Y; Cone base
// diameter 1 at y = -0.5, apex at y = 0.5; Plane 10×10 in XZ at y = 0, facing up. Named is a
// model the front end looks up by MeshRenderer::meshName().
enum class MeshKind { Box, Sphere, Cylinder, Capsule, Cone, Plane, Named };

// "box", "sphere", "cylinder", "capsule", "cone", "plane", "named".
std::string_view MeshKindName(MeshKind kind);
// The inverse, for content data; nullopt for an unknown name.
std::optional<MeshKind> MeshKindFromName(std::string_view name);

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MeshKind kind, std::shared_ptr<Material> material = nullptr);
  // A model looked up by name (MeshKind::Named).
  explicit MeshRenderer(std::string meshName, std::shared_ptr<Material> material = nullptr);
  // Copies share the original's materials, including an instance it made; a copy that writes
  // through material() makes an instance of its own.
  MeshRenderer(const MeshRenderer& other);

  MeshKind meshKind() const { return kind_; }
  void SetMesh(MeshKind kind) {
    kind_ = kind;
    if (mesh_) mesh_.reset(), localBounds_.reset();
  }
  const std::string& meshName() const { return meshName_; }
  // Also switches the kind to MeshKind::Named.
  void SetMeshName(std::string name);
  // A mesh of its own (content builds them from assets/meshes): the kind becomes Named, the name
  // and the local bounds the mesh's. Copies share it. Null for the built-in kinds.
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

  // --- materials: shared ones are the assets; material() is this renderer's own copy ---
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first slot as this renderer's own instance: copied from the shared material on first
  // use (named "<name> (Instance)"), the same object afterwards. An empty slot gets a fresh
  // default material.
  std::shared_ptr<Material> material();
  // Every slot as an instance of this renderer.
  std::vector<std::shared_ptr<Material>> materials();
  // Whether slot `index` holds an instance made by this renderer.
  bool HasInstanceMaterial(std::size_t index = 0) const;
  // Appends a material this renderer owns: material()/materials() hand it back as it is, so an
  // effect that added it can still find it after others made instances of the other slots.
  void AddInstanceMaterial(std::shared_ptr<Material> material);
  // Takes out every slot that holds `material` (by identity); false when none did. O(slots).
  bool RemoveMaterial(const Material& material);

  bool castShadows = true;
  bool receiveShadows = true;

  // Mesh-space box of the mesh kind, or the one set for a named model (default: the unit box).
  Bounds localBounds() const;
  void SetLocalBounds(Bounds bounds) { localBounds_ = bounds; }
  // World-space box around the mesh from the object's transform. O(depth of the parent chain).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> InstanceOf(std::size_t index);

  MeshKind kind_ = MeshKind::Box;
  std::string meshName_;
  std::shared_ptr<const Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;  // parallel to materials_
  std::optional<Bounds> localBounds_;
};

}  // namespace engine
