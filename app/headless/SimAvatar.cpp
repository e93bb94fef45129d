/*
 * Works out where the avatar should stand for an object and gets it there, by a jump or by the
 * stick. A caller finds the object by name, asks for its stand point, then either places the
 * avatar or steers it. Steering only returns axes: the caller must feed them to the input and run
 * frames, asking again as the avatar moves. The avatar is looked up anew on each call, so no
 * pointer to it is held across frames.
 */
#include "app/headless/SimAvatar.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/building/PropertyBase.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/player/ActiveAvatar.h"
#include "game/player/JoystickMapping.h"
#include "game/player/ObjectsDetector.h"

namespace fairground::sim {

engine::GameObject* FindNamed(engine::Engine& engine, const std::string& name) {
  return engine.FindIncludingInactive(name);
}

// The pay point is tried first; a site without one falls through to the tag test and then to its
// own position. A trunk at z 5 gives a stand at z 3.7.
engine::Vec3 StandPoint(const engine::GameObject& target) {
  if (const auto* site = target.GetComponent<PropertyBase>())
    if (const engine::GameObject* pay = site->PayPoint()) return pay->transform().position();
  // A tree: a step south of the trunk, close enough for the axe to reach it.
  if (target.CompareTag(tags::kTree))
    return target.transform().position() + engine::Vec3{0, 0, -1.3f};
  return target.transform().position();
}

std::vector<engine::Vec3> SitePayStands(const engine::GameObject& site) {
  const auto* property = site.GetComponent<PropertyBase>();
  const engine::GameObject* pay = property ? property->PayPoint() : nullptr;
  if (!pay) return {};
  const engine::Vec3 centre = pay->transform().position();
  // The pay point goes in first and untested against the trigger; SimSession::PayStands relies on
  // index 0 being it.
  std::vector<engine::Vec3> stands{centre};
  const auto* zone = site.GetComponent<engine::BoxCollider>();
  if (!zone || !zone->isTrigger) return stands;
  const engine::Bounds on = zone->bounds();
  const engine::Vec3 lo = on.min(), hi = on.max();
  // Rings well inside the reach: the avatar stops up to a step short of where it was sent.
  constexpr float kStepShort = 0.6f;
  constexpr int kDirections = 8;
  // With a reach of 2, for example, the rings would be 0.75 and 1.25, since 1.75 + 0.6 is past it.
  for (float radius = 0.75f; radius + kStepShort < ObjectsDetector::kPayPointReach;
       radius += 0.5f)
    for (int i = 0; i < kDirections; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDirections;
      const engine::Vec3 p = centre + engine::Vec3{radius * std::cos(a), 0, radius * std::sin(a)};
      // Height is ignored, and a point exactly on the edge is left out.
      if (p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z)
        stands.push_back(p);
    }
  return stands;
}

bool PlaceAvatar(engine::Vec3 where) {
  engine::GameObject* avatar = ActiveAvatar();
  if (!avatar) return false;
  engine::Vec3 at = avatar->transform().position();
  // Keeps the avatar's own height, so a target's y cannot lift or sink it.
  avatar->transform().SetPosition({where.x, at.y, where.z});
  if (auto* body = avatar->GetComponent<engine::Rigidbody>()) {
    // Without this, speed from before the jump would carry the avatar off the spot.
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  return true;
}

float AvatarDistance(engine::Vec3 where) {
  engine::GameObject* avatar = ActiveAvatar();
  return avatar ? engine::Distance(avatar->transform().position(), where) : 0.0f;
}

std::optional<engine::Vec2> SteerTowards(engine::Vec3 where, float arrive) {
  engine::GameObject* avatar = ActiveAvatar();
  if (!avatar) return std::nullopt;
  engine::Vec3 d = where - avatar->transform().position();
  d.y = 0;
  // Nothing is returned both on arrival and without an avatar; a caller that must tell them apart
  // needs its own distance check.
  if (d.Length() <= arrive) return std::nullopt;
  auto* refs = ReferenceManager::Instance();
  return JoystickAxesTowards(refs ? refs->playerCam.get() : nullptr, d);
}

}  // namespace fairground::sim
