// Turns the renderers the engine has enabled into a few instanced batches per frame: one per
// mesh for everything opaque that stands up, then one per mesh for what lies flat on the lawn
// (drawn last, so the lawn is shaded only where nothing covers it), runs of back-to-front instances for see-through materials, the
// casters of the sun's shadow map (those out of sight but throwing a shadow into it in batches
// of their own), and a soft contact shadow under things the map does not reach. CPU only, so it
// is tested without a GPU.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Camera;
}

namespace fairground::desktop {

// The meshes the GPU holds: one per drawable shape in MeshKind order (Named models share the
// box), then the person model every limb of every person is drawn with, so all the people of the
// park are one draw; then every mesh of its own a renderer carries (MeshRenderer::mesh()), in the
// order the batcher first saw them, each drawn once per frame for all its copies.
inline constexpr int kShapeCount = 6;
inline constexpr int kPersonSlot = kShapeCount;
inline constexpr int kMeshCount = kShapeCount + 1;
int MeshSlot(engine::MeshKind kind);  // 0..kShapeCount-1, Named → Box
int MeshSlot(const engine::MeshRenderer& renderer);  // also the person model; not own meshes

// What the vertex shader reads per instance (14 floats, no padding).
struct MeshInstance {
  float position[3];
  float rotation[4];  // quaternion x, y, z, w
  float scale[3];
  float color[4];
};
static_assert(sizeof(MeshInstance) == 14 * sizeof(float));

struct ShadowInstance {
  float center[3];
  float radius[2];  // x and z half-widths of the ellipse
  float alpha;
};
static_assert(sizeof(ShadowInstance) == 6 * sizeof(float));

struct DrawBatch {
  int mesh = 0;
  bool transparent = false;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool shadowOnly = false;    // out of sight: drawn into the shadow map only
  std::uint32_t casters = 0;  // the first `casters` instances throw a shadow into the map
  // The first `stillCasters` of those have stood still for a while (see FrameBatches): they
  // go into the map the renderer keeps, the rest are drawn over a copy of it every frame.
  std::uint32_t stillCasters = 0;
};

// Where the camera looks from, for culling and sorting.
struct ViewVolume {
  engine::Vec3 position;
  engine::Quat rotation;
  float tanHalfFovY = 0.577f;
  float aspect = 1;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;

  static ViewVolume Of(const engine::Camera& camera);
  // A bounding sphere against the six planes. O(1).
  bool Sees(engine::Vec3 center, float radius) const;
  float Depth(engine::Vec3 p) const;
};

struct FrameBatches {
  // Slot kMeshCount + i draws (*ownMeshes)[i]; the list only grows, and lives in the batcher.
  const std::vector<std::shared_ptr<const engine::Mesh>>* ownMeshes = nullptr;
  std::vector<MeshInstance> instances;  // in batch order
  std::vector<DrawBatch> batches;
  std::vector<ShadowInstance> shadows;
  int renderers = 0;  // offered
  int culled = 0;     // outside the view, or fully transparent
  // Changes whenever the set of still casters does (one of them moved, went or was joined by
  // casters that have stood still long enough): the map of them must be drawn again.
  std::uint64_t stillGeneration = 0;
};

struct LightSetup {
  // The way the sun's rays travel (down and slanted); shadows lean along it.
  engine::Vec3 direction{-0.35f, -1.0f, 0.45f};
  float groundHeight = 0;
};

struct ShadowFit;

class SceneBatcher {
 public:
  // A caster that keeps its pose this many frames joins the still ones at the next chance: when
  // the map's box moves, or kJoinFrames after the set last changed (so a crowd pausing in a queue
  // does not make the map be drawn again every frame). People are never still casters.
  static constexpr std::uint32_t kStillFrames = 30;
  static constexpr std::uint64_t kJoinFrames = 120;

  // Fills `out` afresh, reusing its storage. O(renderers × transform depth), plus a sort of the
  // see-through ones: about 0.2 ms for 1,500 renderers here. With a shadow map, contact
  // shadows are left out where the map covers the ground.
  void Build(const std::vector<engine::MeshRenderer*>& renderers, const ViewVolume& view,
             const LightSetup& light, FrameBatches& out, const ShadowFit* shadowMap = nullptr);

 private:
  struct Pending {
    MeshInstance instance;
    int mesh;
    float depth;
    bool caster;
    bool ground;  // lies flat on the lawn (the lawn itself, paths, pads)
    float top;    // world height of its top
    bool still;   // a still caster (see kStillFrames)
  };
  int SlotOf(const std::shared_ptr<const engine::Mesh>& mesh);
  // Whether this frame's caster is one of the still ones; updates its track.
  bool TrackCaster(const engine::MeshRenderer* renderer, const MeshInstance& instance, int mesh);
  void EndTracking(std::size_t renderers);

  // Each caster's pose of the frame before and how long it has kept it.
  struct Track {
    float pose[10];  // position, rotation, scale
    int mesh = -1;
    std::uint32_t stillFrames = 0;
    std::uint64_t seen = 0;  // the frame it was last a caster in
    bool still = false;      // one of the still casters
  };
  std::unordered_map<const engine::MeshRenderer*, Track> tracks_;
  std::uint64_t frame_ = 0, generation_ = 0, generationFrame_ = 0;
  std::size_t stillMembers_ = 0, stillSeen_ = 0;
  bool admitting_ = false, waiting_ = false, setChanged_ = false;
  float lastBox_[6] = {};  // the map's box the frame before, to join on a move

  // By mesh slot (the shapes, the person model, then every mesh of its own seen so far).
  std::vector<std::vector<Pending>> opaque_ = std::vector<std::vector<Pending>>(kMeshCount);
  std::vector<std::vector<Pending>> shadowOnly_ = std::vector<std::vector<Pending>>(kMeshCount);
  std::vector<Pending> transparent_;
  std::vector<std::shared_ptr<const engine::Mesh>> ownMeshes_;
  std::unordered_map<const engine::Mesh*, int> ownSlots_;
};

}  // namespace fairground::desktop
