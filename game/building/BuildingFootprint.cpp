/*
 * Keeps a rectangle on the ground in the building's own frame and, when the building is enabled,
 * moves an avatar caught inside it to the nearest free spot around it. OnEnable asks Covers
 * whether the avatar is in the way, FreeSpotBeside lists candidate spots on a widened rectangle,
 * and Clear tests them against other footprints and solid colliders. Margins come in world units
 * and are divided by Scale before they meet the rectangle, which has to be fitted before OnEnable
 * reads it.
 */
#include "game/building/BuildingFootprint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/building/DonePropertyHandler.h"
#include "game/player/ActiveAvatar.h"

namespace fairground {

namespace {
// Spots are tried this far apart round the footprint.
constexpr float kSpotSpacing = 0.25f;
constexpr float kDefaultAvatarRadius = 0.35f, kDefaultAvatarHeight = 1.8f;
}  // namespace

float BuildingFootprint::Scale() const {
  // The pop-in grows the establishment from 0 to the scale it was given.
  if (auto* dph = gameObject().GetComponent<DonePropertyHandler>()) return dph->actualScale;
  return transform().localScale().x;
}

engine::Vec3 BuildingFootprint::ToWorld(engine::Vec2 local, float y) const {
  const float s = Scale();
  engine::Vec3 w =
      transform().position() + transform().TransformDirection({local.x * s, 0, local.y * s});
  w.y = y;
  return w;
}

engine::Vec2 BuildingFootprint::ToLocal(engine::Vec3 world) const {
  const engine::Vec3 l = transform().InverseTransformDirection(world - transform().position());
  const float s = Scale();
  // A scale near 0 would blow up the division, so the offset is then left in world units.
  return s > 1e-6f ? engine::Vec2{l.x / s, l.z / s} : engine::Vec2{l.x, l.z};
}

void BuildingFootprint::FitToRenderersUnder(const engine::GameObject& root) {
  std::vector<engine::Vec2> corners;
  std::vector<const engine::GameObject*> todo{&root};
  while (!todo.empty()) {
    const engine::GameObject* o = todo.back();
    todo.pop_back();
    for (const engine::GameObject* child : o->children()) todo.push_back(child);
    const auto* renderer = o->GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    const engine::Bounds b = renderer->bounds();
    // The box is aligned to the world, so its corners are turned into the building's frame: at
    // scale 1, a 2 by 2 box under a building turned 45 degrees gives half sizes of about 1.41.
    for (float x : {b.min().x, b.max().x})
      for (float z : {b.min().z, b.max().z}) corners.push_back(ToLocal({x, 0, z}));
  }
  if (corners.empty()) return;
  engine::Vec2 lo = corners.front(), hi = corners.front();
  for (engine::Vec2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  center = (lo + hi) * 0.5f;
  halfSize = (hi - lo) * 0.5f;
}

bool BuildingFootprint::Covers(engine::Vec3 point, float margin) const {
  const float s = Scale();
  const engine::Vec2 l = ToLocal(point) - center;
  // The margin is in world units: at scale 2, 0.35 becomes 0.175 in the rectangle's frame.
  const float m = s > 1e-6f ? margin / s : margin;
  return std::fabs(l.x) < halfSize.x + m && std::fabs(l.y) < halfSize.y + m;
}

bool BuildingFootprint::Clear(engine::Vec3 spot, float radius, float height,
                              const engine::GameObject* ignore) const {
  // This footprint is skipped, as the spots offered already lie outside it by the radius and the
  // clearance.
  for (BuildingFootprint* other : engine().FindObjectsOfType<BuildingFootprint>())
    if (other != this && other->Covers(spot, radius)) return false;
  auto& physics = engine().GetSystem<engine::PhysicsWorld>();
  // The body as two spheres, at its feet (just off the ground) and at its head.
  const float feet = spot.y + radius + 0.05f, head = spot.y + std::max(radius, height - radius);
  // For radius 0.35 and height 1.8 at ground height 0 the centres are at 0.4 and 1.45; the
  // avatar's own colliders are left out through ignore.
  for (float y : {feet, head})
    if (!physics
             .OverlapSphere({spot.x, y, spot.z}, radius, engine::QueryTriggers::Ignore, ~0u, ignore)
             .empty())
      return false;
  return true;
}

std::optional<engine::Vec3> BuildingFootprint::FreeSpotBeside(
    engine::Vec3 from, float radius, float height, const engine::GameObject* ignore) const {
  // Spots round the footprint, widened by the body and the clearance, nearest first.
  const float s = Scale() > 1e-6f ? Scale() : 1;
  const float out = (radius + clearance) / s;
  const engine::Vec2 h{halfSize.x + out, halfSize.y + out};
  std::vector<engine::Vec2> spots;
  const auto side = [&](engine::Vec2 a, engine::Vec2 b) {
    const float length = (b - a).Length() * s;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSpotSpacing)));
    // The end corner is left out because the next side starts with it; a side of 3.1 gives 13
    // steps, just under 0.25 apart.
    for (int i = 0; i < steps; ++i)
      spots.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
  };
  const engine::Vec2 c = center;
  const engine::Vec2 corners[] = {{c.x - h.x, c.y - h.y},
                                  {c.x + h.x, c.y - h.y},
                                  {c.x + h.x, c.y + h.y},
                                  {c.x - h.x, c.y + h.y}};
  for (int i = 0; i < 4; ++i) side(corners[i], corners[(i + 1) % 4]);
  // Straight out of each side from where the body is, so the nearest spot is never missed
  // between two spaced ones.
  const engine::Vec2 l = ToLocal(from);
  const float clampX = std::clamp(l.x, c.x - h.x, c.x + h.x);
  const float clampZ = std::clamp(l.y, c.y - h.y, c.y + h.y);
  spots.insert(
      spots.end(),
      {{c.x - h.x, clampZ}, {c.x + h.x, clampZ}, {clampX, c.y - h.y}, {clampX, c.y + h.y}});
  std::vector<engine::Vec3> world;
  world.reserve(spots.size());
  for (engine::Vec2 p : spots) world.push_back(ToWorld(p, from.y));
  // All spots share the height of from, so this orders them by distance along the ground, and the
  // first clear one is the nearest.
  std::sort(world.begin(), world.end(), [&](engine::Vec3 a, engine::Vec3 b) {
    return engine::Distance(a, from) < engine::Distance(b, from);
  });
  for (const engine::Vec3& spot : world)
    if (Clear(spot, radius, height, ignore)) return spot;
  return std::nullopt;
}

void BuildingFootprint::OnEnable() {
  engine::GameObject* avatar = ActiveAvatar();
  if (!avatar || !avatar->activeInHierarchy()) return;
  float radius = kDefaultAvatarRadius, height = kDefaultAvatarHeight;
  if (auto* capsule = avatar->GetComponent<engine::CapsuleCollider>())
    radius = capsule->radius, height = capsule->height;
  const engine::Vec3 at = avatar->transform().position();
  // With the radius as margin, a body whose centre is outside but whose side overlaps the
  // footprint is moved as well.
  if (!Covers(at, radius)) return;
  const std::optional<engine::Vec3> spot = FreeSpotBeside(at, radius, height, avatar);
  if (!spot) return;  // walled in all round: the body's own push is all there is
  avatar->transform().SetPosition(*spot);
  // Leftover speed could carry the body straight back towards the building.
  if (auto* body = avatar->GetComponent<engine::Rigidbody>()) body->SetVelocity({});
}

}  // namespace fairground
