// Copy-on-write materials work like common engines': reading sharedMaterial never copies,
// the first material() call does, once, so edits through it stick to this renderer alone.
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

// Indexed by the enum's value in both directions, so the order must match MeshKind; a new kind
// needs its name at the same position.
constexpr std::array<std::string_view, 7> kKindNames = {"box",  "sphere", "cylinder", "capsule",
                                                        "cone", "plane",  "named"};

Vec3 AbsVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

std::string_view MeshKindName(MeshKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<MeshKind> MeshKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) return static_cast<MeshKind>(i);
  return std::nullopt;
}

// A null material leaves the renderer with no slots, rather than one slot holding null.
MeshRenderer::MeshRenderer(MeshKind kind, std::shared_ptr<Material> material) : kind_(kind) {
  if (material) SetSharedMaterial(std::move(material));
}

MeshRenderer::MeshRenderer(std::string meshName, std::shared_ptr<Material> material)
    : kind_(MeshKind::Named), meshName_(std::move(meshName)) {
  if (material) SetSharedMaterial(std::move(material));
}

// The flags start false although the material pointers are shared, so the copy's first material()
// call clones even a material the original made for itself. The original's flags stay set, and it
// goes on writing to the object both share.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      kind_(other.kind_),
      meshName_(other.meshName_),
      mesh_(other.mesh_),
      materials_(other.materials_),
      instanced_(other.materials_.size(), false),
      localBounds_(other.localBounds_) {}

void MeshRenderer::SetMeshName(std::string name) {
  meshName_ = std::move(name);
  kind_ = MeshKind::Named;
}

// Name and bounds are taken at this moment, so the mesh needs its bounds computed beforehand. Null
// only drops the mesh: kind, name and local bounds keep their values.
void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  if (!mesh_) return;
  kind_ = MeshKind::Named;
  meshName_ = mesh_->name;
  localBounds_ = mesh_->bounds;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    instanced_.push_back(false);
  } else {
    // Only the first slot changes. Clearing its flag makes the next material() call clone the new
    // material instead of handing out the shared one.
    materials_.front() = std::move(material);
    instanced_.front() = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  instanced_.assign(materials_.size(), false);
}

// A slot flagged in instanced_ is handed out as it is; otherwise its material is cloned, stored
// back and flagged. An index past the end first grows both vectors together, leaving null in the
// new slots: index 0 with no slots yields "Default-Material (Instance)".
std::shared_ptr<Material> MeshRenderer::InstanceOf(std::size_t index) {
  if (index >= materials_.size()) {
    materials_.resize(index + 1);
    instanced_.resize(index + 1, false);
  }
  if (!instanced_[index]) {
    const auto& shared = materials_[index];
    std::shared_ptr<Material> copy =
        shared ? shared->Clone() : Material::Create("Default-Material");
    copy->SetName(copy->name() + " (Instance)");
    materials_[index] = std::move(copy);
    instanced_[index] = true;
  }
  return materials_[index];
}

std::shared_ptr<Material> MeshRenderer::material() { return InstanceOf(0); }

// With no slots this returns an empty list, whereas material() would create the first slot.
std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(materials_.size());
  for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(InstanceOf(i));
  return out;
}

bool MeshRenderer::HasInstanceMaterial(std::size_t index) const {
  return index < instanced_.size() && instanced_[index];
}

void MeshRenderer::AddInstanceMaterial(std::shared_ptr<Material> material) {
  materials_.push_back(std::move(material));
  // The flag keeps InstanceOf from cloning, so the pointer stays the one RemoveMaterial compares.
  instanced_.push_back(true);
}

bool MeshRenderer::RemoveMaterial(const Material& material) {
  bool removed = false;
  // Runs from the back, so an erase shifts only slots already visited; both vectors lose the same
  // index to stay parallel.
  for (std::size_t i = materials_.size(); i-- > 0;) {
    if (materials_[i].get() != &material) continue;
    materials_.erase(materials_.begin() + static_cast<std::ptrdiff_t>(i));
    instanced_.erase(instanced_.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  return removed;
}

Bounds MeshRenderer::localBounds() const {
  // Bounds set through SetLocalBounds or SetMesh win over the kind's built-in box.
  if (localBounds_) return *localBounds_;
  switch (kind_) {
    case MeshKind::Cylinder:
    case MeshKind::Capsule:
      return Bounds{{0, 0, 0}, {0.5f, 1, 0.5f}};
    case MeshKind::Plane:
      return Bounds{{0, 0, 0}, {5, 0, 5}};
    case MeshKind::Box:
    case MeshKind::Sphere:
    case MeshKind::Cone:
    case MeshKind::Named:
      break;
  }
  return Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
}

Bounds MeshRenderer::bounds() const {
  const Transform& t = transform();
  const Bounds local = localBounds();
  // One walk of the parent chain for each of these; TransformPoint would repeat all three.
  const Vec3 position = t.position();
  const Quat r = t.rotation();
  const Vec3 scale = t.lossyScale();
  const Vec3 e = Scale(scale, local.extents);
  // The world box of a turned box: each world axis takes the absolute share of every local axis.
  Bounds world{};
  world.center = position + r * Scale(scale, local.center);
  // A unit cube at scale 1 turned 45 degrees about Y gets an x extent of 0.5 * 0.707 + 0.5 *
  // 0.707, about 0.707. Taking absolute values also keeps the extents non-negative under a
  // mirrored scale, while the centre above needs the sign.
  world.extents = AbsVec(r * Vec3::Right()) * std::fabs(e.x) +
                  AbsVec(r * Vec3::Up()) * std::fabs(e.y) +
                  AbsVec(r * Vec3::Forward()) * std::fabs(e.z);
  return world;
}

void MeshRenderer::OnEnable() { engine().GetSystem<RenderRegistry>().Add(*this); }

void MeshRenderer::OnDisable() {
  // Looked up with a null check, unlike in OnEnable: without a registry there is nothing to leave.
  if (auto* registry = engine().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
