#include "app/headless/SimAvatar.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ReferenceManager.h"

namespace fairground::sim {

engine::GameObject* FindNamed(engine::Engine& engine, const std::string& name) {
  return engine.FindIncludingInactive(name);
}

engine::GameObject* ActiveAvatar(engine::Engine& engine) {
  if (auto* refs = ReferenceManager::Instance(); refs && refs->player) return refs->player.get();
  return engine.FindWithTag("Player");
}

engine::Vec3 StandPoint(const engine::GameObject& target) {
  if (target.CompareTag("propertyBase") && target.childCount() > 0)
    return target.child(target.childCount() - 1)->transform().position();
  // A tree: a step south of the trunk, close enough for the axe to reach it.
  if (target.CompareTag("tree")) return target.transform().position() + engine::Vec3{0, 0, -1.3f};
  return target.transform().position();
}

bool PlaceAvatar(engine::Engine& engine, engine::Vec3 where) {
  engine::GameObject* avatar = ActiveAvatar(engine);
  if (!avatar) return false;
  engine::Vec3 at = avatar->transform().position();
  avatar->transform().SetPosition({where.x, at.y, where.z});
  if (auto* body = avatar->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  return true;
}

std::optional<engine::Vec2> SteerTowards(engine::Engine& engine, engine::Vec3 where, float arrive) {
  engine::GameObject* avatar = ActiveAvatar(engine);
  if (!avatar) return std::nullopt;
  engine::Vec3 d = where - avatar->transform().position();
  d.y = 0;
  if (d.Length() <= arrive) return std::nullopt;
  engine::Vec3 forward = engine::Vec3::Forward();
  if (auto* refs = ReferenceManager::Instance(); refs && refs->playerCam) {
    forward = refs->playerCam->transform().forward();
    forward.y = 0;
    forward = forward.Normalized();
    if (forward.SqrLength() < 1e-6f) forward = engine::Vec3::Forward();
  }
  // The controller walks towards forward × v + right × h, with right = (f.z, 0, −f.x).
  engine::Vec3 right{forward.z, 0, -forward.x};
  engine::Vec3 dir = d.Normalized();
  engine::Vec2 axes{engine::Dot(dir, right), engine::Dot(dir, forward)};
  float len = axes.Length();
  return len > 1e-6f ? axes / len : engine::Vec2{0, 1};
}

}  // namespace fairground::sim
