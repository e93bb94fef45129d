#include "app/desktop/SceneBatcher.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/RenderMath.h"
#include "app/desktop/ShadowFit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/content/PersonContent.h"

namespace fairground::desktop {

using engine::Vec3;

namespace {

// Shadows are blobs under things that stand on the ground: nothing wider than a ride's
// footprint (the ground itself, paths), nothing flat, nothing floating far up.
constexpr float kMaxShadowFootprint = 12;
constexpr float kMinShadowHeight = 0.05f;
constexpr float kShadowFadeHeight = 6;
constexpr float kShadowAlpha = 0.34f;
constexpr float kShadowLift = 0.02f;  // above the ground, under the feet
// Things whose top stays this close to the ground (paths, pads, the lawn) throw no shadow into
// the map: it would be a few centimetres long, and the ground would fill the map's every texel.
constexpr float kMinCasterTop = 0.15f;

bool IsTransparent(const engine::Material* material, const engine::Color& c) {
  return c.a < 0.999f ||
         (material && material->renderQueue() >= engine::Material::kTransparentQueue);
}

}  // namespace

int MeshSlot(engine::MeshKind kind) {
  return kind == engine::MeshKind::Named ? 0 : static_cast<int>(kind);
}

int MeshSlot(const engine::MeshRenderer& renderer) {
  if (renderer.meshKind() == engine::MeshKind::Named && renderer.meshName() == kPersonMesh)
    return kPersonSlot;
  return MeshSlot(renderer.meshKind());
}

int SceneBatcher::SlotOf(const std::shared_ptr<const engine::Mesh>& mesh) {
  auto [it, fresh] = ownSlots_.emplace(mesh.get(), kMeshCount + static_cast<int>(ownMeshes_.size()));
  if (fresh) {
    // Held for good: a slot is never handed to another mesh at the same address.
    ownMeshes_.push_back(mesh);
    opaque_.emplace_back();
    shadowOnly_.emplace_back();
  }
  return it->second;
}

bool SceneBatcher::TrackCaster(const engine::MeshRenderer* renderer, const MeshInstance& instance,
                               int mesh) {
  if (mesh == kPersonSlot) return false;  // people walk
  Track& t = tracks_[renderer];
  float pose[10];
  std::copy(instance.position, instance.position + 3, pose);
  std::copy(instance.rotation, instance.rotation + 4, pose + 3);
  std::copy(instance.scale, instance.scale + 3, pose + 7);
  const bool kept = t.seen + 1 == frame_ && t.mesh == mesh && std::equal(pose, pose + 10, t.pose);
  if (kept) {
    ++t.stillFrames;
  } else {
    t.stillFrames = 0;
    if (t.still) {
      t.still = false;
      --stillMembers_;
      setChanged_ = true;
    }
  }
  std::copy(pose, pose + 10, t.pose);
  t.mesh = mesh;
  t.seen = frame_;
  if (!t.still && t.stillFrames >= kStillFrames) {
    if (admitting_) {
      t.still = true;
      ++stillMembers_;
      setChanged_ = true;
    } else {
      waiting_ = true;
    }
  }
  if (t.still) ++stillSeen_;
  return t.still;
}

void SceneBatcher::EndTracking(std::size_t renderers) {
  // Still casters that were not casters this frame (gone, hidden, see-through to nothing).
  if (stillSeen_ < stillMembers_)
    for (auto& [renderer, t] : tracks_)
      if (t.still && t.seen != frame_) {
        t.still = false;
        --stillMembers_;
        setChanged_ = true;
      }
  if (tracks_.size() > 2 * renderers + 64)
    for (auto it = tracks_.begin(); it != tracks_.end();)
      it = it->second.seen == frame_ ? std::next(it) : tracks_.erase(it);
  if (setChanged_) {
    ++generation_;
    generationFrame_ = frame_;
  }
}

ViewVolume ViewVolume::Of(const engine::Camera& camera) {
  const WorldPose pose = PoseOf(camera.transform());
  ViewVolume v;
  v.position = pose.position;
  v.rotation = pose.rotation;
  v.tanHalfFovY = std::tan(camera.fieldOfView * 0.5f * engine::kDeg2Rad);
  v.aspect = camera.aspect();
  v.nearPlane = camera.nearClipPlane;
  v.farPlane = camera.farClipPlane;
  v.orthographic = camera.orthographic;
  v.orthographicSize = camera.orthographicSize;
  return v;
}

float ViewVolume::Depth(Vec3 p) const { return (rotation.Inverse() * (p - position)).z; }

bool ViewVolume::Sees(Vec3 center, float radius) const {
  const Vec3 c = rotation.Inverse() * (center - position);
  if (c.z + radius < nearPlane || c.z - radius > farPlane) return false;
  if (orthographic) {
    return std::fabs(c.x) <= orthographicSize * aspect + radius &&
           std::fabs(c.y) <= orthographicSize + radius;
  }
  // Side planes through the eye; their outward normals are (±1, 0, -tan) normalised.
  auto inside = [radius](float across, float depth, float tanHalf) {
    return (std::fabs(across) - depth * tanHalf) / std::sqrt(1 + tanHalf * tanHalf) <= radius;
  };
  return inside(c.x, c.z, tanHalfFovY * aspect) && inside(c.y, c.z, tanHalfFovY);
}

void SceneBatcher::Build(const std::vector<engine::MeshRenderer*>& renderers,
                         const ViewVolume& view, const LightSetup& light, FrameBatches& out,
                         const ShadowFit* shadowMap) {
  for (auto& list : opaque_) list.clear();
  for (auto& list : shadowOnly_) list.clear();
  transparent_.clear();
  out.instances.clear();
  out.batches.clear();
  out.shadows.clear();
  out.ownMeshes = &ownMeshes_;
  out.renderers = static_cast<int>(renderers.size());
  out.culled = 0;

  // Still casters: who joins this frame, and which box the map has.
  ++frame_;
  const float box[6] = {shadowMap ? shadowMap->minX : 0, shadowMap ? shadowMap->maxX : 0,
                        shadowMap ? shadowMap->minY : 0, shadowMap ? shadowMap->maxY : 0,
                        shadowMap ? shadowMap->minZ : 0, shadowMap ? shadowMap->maxZ : 0};
  const bool boxMoved = !std::equal(box, box + 6, lastBox_);
  std::copy(box, box + 6, lastBox_);
  admitting_ = waiting_ && (boxMoved || frame_ - generationFrame_ >= kJoinFrames);
  waiting_ = setChanged_ = false;
  stillSeen_ = 0;

  const float lightY = light.direction.y < -0.05f ? -light.direction.y : 0.05f;
  const float leanX = light.direction.x / lightY, leanZ = light.direction.z / lightY;

  for (const engine::MeshRenderer* r : renderers) {
    const std::shared_ptr<engine::Material> material = r->sharedMaterial();
    const engine::Color color = material ? material->color() : engine::Color::White();
    if (color.a <= 0.001f) {
      ++out.culled;
      continue;
    }
    const WorldPose pose = PoseOf(r->transform());
    const engine::Bounds local = r->localBounds();
    const Vec3 absScale{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    const Vec3 center = pose.Apply(local.center);
    const Vec3 halfExtents = engine::Scale(local.extents, absScale);
    const float radius = halfExtents.Length();
    const bool transparent = IsTransparent(material.get(), color);
    // World half extents of the rotated box: |R| times the local ones.
    const Vec3 ax = pose.rotation * Vec3::Right(), ay = pose.rotation * Vec3::Up(),
               az = pose.rotation * Vec3::Forward();
    const Vec3 e{std::fabs(ax.x) * halfExtents.x + std::fabs(ay.x) * halfExtents.y +
                     std::fabs(az.x) * halfExtents.z,
                 std::fabs(ax.y) * halfExtents.x + std::fabs(ay.y) * halfExtents.y +
                     std::fabs(az.y) * halfExtents.z,
                 std::fabs(ax.z) * halfExtents.x + std::fabs(ay.z) * halfExtents.y +
                     std::fabs(az.z) * halfExtents.z};
    // Into the map go things that rise off the ground: not the ground, paths and pads. See-through
    // ones too: scenery fading while it hides the avatar keeps its shadow (site previews and
    // other ghosts cast none).
    const bool caster = shadowMap && r->castShadows &&
                        r->meshKind() != engine::MeshKind::Plane &&
                        center.y + e.y > light.groundHeight + kMinCasterTop;
    const bool seen = view.Sees(center, radius);

    MeshInstance inst;
    const std::shared_ptr<const engine::Mesh>& own = r->mesh();
    const bool named = r->meshKind() == engine::MeshKind::Named && !own;
    // A named model without a mesh is its box: the unit box moved and stretched to its bounds.
    const Vec3 at = named ? center : pose.position;
    const Vec3 scale = named ? engine::Scale(pose.scale, local.size()) : pose.scale;
    inst.position[0] = at.x, inst.position[1] = at.y, inst.position[2] = at.z;
    inst.rotation[0] = pose.rotation.x, inst.rotation[1] = pose.rotation.y;
    inst.rotation[2] = pose.rotation.z, inst.rotation[3] = pose.rotation.w;
    inst.scale[0] = scale.x, inst.scale[1] = scale.y, inst.scale[2] = scale.z;
    inst.color[0] = color.r, inst.color[1] = color.g, inst.color[2] = color.b;
    inst.color[3] = color.a;
    const int mesh = own ? SlotOf(own) : MeshSlot(*r);
    const float top = center.y + e.y;
    const bool ground = r->meshKind() == engine::MeshKind::Plane ||
                        top <= light.groundHeight + kMinCasterTop;
    const bool still = caster && TrackCaster(r, inst, mesh);
    const Pending pending{inst, mesh, view.Depth(center), caster, ground, top, still};

    if (!seen) {
      ++out.culled;
      // Out of sight, but standing sunwards of what is seen: its shadow still falls in view.
      if (caster && shadowMap->MayCastInto(center, radius))
        shadowOnly_[static_cast<std::size_t>(mesh)].push_back(pending);
      continue;
    }
    if (transparent) {
      transparent_.push_back(pending);
      // Blended late and in depth order, so it reaches the map on its own.
      if (caster) shadowOnly_[static_cast<std::size_t>(mesh)].push_back(pending);
    } else
      opaque_[static_cast<std::size_t>(mesh)].push_back(pending);

    if (!r->castShadows || r->meshKind() == engine::MeshKind::Plane) continue;
    const float bottom = center.y - e.y - light.groundHeight;
    if (2 * std::max(e.x, e.z) > kMaxShadowFootprint || 2 * e.y < kMinShadowHeight ||
        bottom > kShadowFadeHeight || center.y + e.y < light.groundHeight)
      continue;
    const float lift = std::max(0.0f, center.y - light.groundHeight);
    ShadowInstance s;
    // Leaning along the light by half the centre's height: a hint of direction, not a cast.
    s.center[0] = center.x + leanX * lift * 0.5f;
    s.center[1] = light.groundHeight + kShadowLift;
    s.center[2] = center.z + leanZ * lift * 0.5f;
    // Where the map shadows the ground this one is not needed.
    if (shadowMap &&
        shadowMap->Coverage({s.center[0], light.groundHeight, s.center[2]}) >= 1)
      continue;
    s.radius[0] = e.x * 1.15f;
    s.radius[1] = e.z * 1.15f;
    s.alpha = kShadowAlpha * engine::Clamp01(1 - std::max(0.0f, bottom) / kShadowFadeHeight);
    out.shadows.push_back(s);
  }

  EndTracking(renderers.size());
  out.stillGeneration = generation_;

  // Standing things first, casters first inside each mesh (the still ones first of them), so
  // the shadow passes draw prefixes of the batch; near first inside each part. Then what lies flat, the highest layer first (a path
  // before the lawn under it). The depth test then throws hidden pixels away before they are
  // shaded, and on a software rasteriser the shading is most of a frame.
  for (auto& list : opaque_)
    std::sort(list.begin(), list.end(), [](const Pending& a, const Pending& b) {
      if (a.ground != b.ground) return b.ground;
      if (a.ground) return a.top != b.top ? a.top > b.top : a.depth < b.depth;
      if (a.caster != b.caster) return a.caster;
      return a.still != b.still ? a.still : a.depth < b.depth;
    });
  for (bool ground : {false, true})
    for (std::size_t mesh = 0; mesh < opaque_.size(); ++mesh) {
      const auto& list = opaque_[mesh];
      const auto flatFrom = std::find_if(list.begin(), list.end(),
                                         [](const Pending& p) { return p.ground; });
      const auto from = ground ? flatFrom : list.begin(), to = ground ? list.end() : flatFrom;
      if (from == to) continue;
      DrawBatch batch{static_cast<int>(mesh), false,
                      static_cast<std::uint32_t>(out.instances.size()),
                      static_cast<std::uint32_t>(to - from)};
      for (auto p = from; p != to; ++p) {
        batch.casters += p->caster ? 1 : 0;
        batch.stillCasters += p->still ? 1 : 0;
        out.instances.push_back(p->instance);
      }
      out.batches.push_back(batch);
    }
  for (std::size_t mesh = 0; mesh < shadowOnly_.size(); ++mesh) {
    auto& list = shadowOnly_[mesh];
    if (list.empty()) continue;
    const auto n = static_cast<std::uint32_t>(list.size());
    const auto still = static_cast<std::uint32_t>(
        std::stable_partition(list.begin(), list.end(), [](const Pending& p) { return p.still; }) -
        list.begin());
    out.batches.push_back({static_cast<int>(mesh), false,
                           static_cast<std::uint32_t>(out.instances.size()), n, true, n, still});
    for (const Pending& p : list) out.instances.push_back(p.instance);
  }
  // See-through things: one batch per mesh, far first inside it, the batch reaching farthest
  // first. Interleaving meshes exactly would cost a draw call per change of mesh; a park has
  // few glass things, and they rarely overlap across meshes.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
  std::vector<float> farthest(opaque_.size(), -1e30f);
  for (const Pending& p : transparent_)
    farthest[static_cast<std::size_t>(p.mesh)] =
        std::max(farthest[static_cast<std::size_t>(p.mesh)], p.depth);
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [&](const Pending& a, const Pending& b) {
                     return farthest[static_cast<std::size_t>(a.mesh)] >
                            farthest[static_cast<std::size_t>(b.mesh)];
                   });
  for (const Pending& p : transparent_) {
    if (out.batches.empty() || !out.batches.back().transparent || out.batches.back().mesh != p.mesh)
      out.batches.push_back({p.mesh, true, static_cast<std::uint32_t>(out.instances.size()), 0});
    ++out.batches.back().count;
    out.instances.push_back(p.instance);
  }
}

}  // namespace fairground::desktop
