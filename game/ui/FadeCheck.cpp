#include "game/ui/FadeCheck.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace fairground {

engine::GameObject& TopmostAncestor(engine::GameObject& o) {
  engine::GameObject* top = &o;
  while (top->parent()) top = top->parent();
  return *top;
}

void FadeCheck::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 from = camera->transform().position();
  const engine::Vec3 to = transform().position();
  const engine::Vec3 along = to - from;
  if (along.Length() < 1e-5f) return;
  const engine::Vec3 direction = along.Normalized();
  auto& physics = engine().GetSystem<engine::PhysicsWorld>();
  // Solid things first (the avatar itself, fences, the ground), then the view volumes, which
  // are triggers on their own layer; the nearer hit is what stands in front.
  auto hit = physics.Raycast(from, direction, kRayLength);
  auto volume = physics.Raycast(from, direction, kRayLength, engine::QueryTriggers::Collide,
                                1u << kViewVolumeLayer);
  if (volume && (!hit || volume->distance < hit->distance)) hit = volume;
  if (!hit || !hit->collider) return;
  engine::GameObject& object = hit->collider->gameObject();
  objectHit = &object;
  parentObjectHit = &TopmostAncestor(object);
}

}  // namespace fairground
