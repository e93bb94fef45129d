// Bodies join the physics world while enabled on an active object. Leaving it (disable,
// deactivation) drops the body's motion: it comes back at rest.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using physics_internal::ToBt;
using physics_internal::ToQuat;
using physics_internal::ToVec3;

Rigidbody::Rigidbody() = default;

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      RootMotionReceiver(other),
      mass(other.mass),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      drag(other.drag),
      angularDrag(other.angularDrag) {}

Rigidbody::~Rigidbody() {
  if (state_)
    if (auto* world = engine().FindSystem<PhysicsWorld>()) world->impl_->RemoveBody(*this);
}

void Rigidbody::OnEnable() { engine().GetSystem<PhysicsWorld>().impl_->AddBody(*this); }

void Rigidbody::OnDisable() {
  if (state_) engine().GetSystem<PhysicsWorld>().impl_->RemoveBody(*this);
  pendingVelocity_ = pendingAngularVelocity_ = {};
}

Vec3 Rigidbody::Masked(Vec3 v, bool rotation) const {
  const std::uint32_t bits = std::uint32_t(constraints) >> (rotation ? 4 : 1);
  if (bits & 1u) v.x = 0;
  if (bits & 2u) v.y = 0;
  if (bits & 4u) v.z = 0;
  return v;
}

Vec3 Rigidbody::velocity() const {
  return state_ ? ToVec3(state_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  v = Masked(v, false);
  if (!state_) {
    pendingVelocity_ = v;
    return;
  }
  state_->body->setLinearVelocity(ToBt(v));
  state_->body->activate();
}

Vec3 Rigidbody::angularVelocity() const {
  return state_ ? ToVec3(state_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  w = Masked(w, true);
  if (!state_) {
    pendingAngularVelocity_ = w;
    return;
  }
  state_->body->setAngularVelocity(ToBt(w));
  state_->body->activate();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  const float m = mass > 1e-4f ? mass : 1e-4f;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      // Bullet sums forces until the next step and masks them by the axis locks.
      if (!state_) return;
      state_->body->applyCentralForce(ToBt(mode == ForceMode::Force ? force : force * m));
      state_->body->activate();
      return;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / m);
      return;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      return;
  }
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!state_) {
    transform().SetPosition(p);
    return;
  }
  state_->movePosition = p;
}

void Rigidbody::MoveRotation(Quat q) {
  if (!state_) {
    transform().SetRotation(q);
    return;
  }
  state_->moveRotation = q.Normalized();
}

Vec3 Rigidbody::position() const {
  if (!state_ || !state_->inWorld) return transform().position();
  return ToVec3(state_->body->getWorldTransform().getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!state_ || !state_->inWorld) return transform().rotation();
  return ToQuat(state_->body->getWorldTransform().getRotation());
}

bool Rigidbody::IsSleeping() const { return state_ && !state_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (state_) state_->body->activate(true);
}

void Rigidbody::ApplyRootMotion(Vec3 v, float dt) {
  if (isKinematic) {
    const Vec3 from = state_ && state_->movePosition ? *state_->movePosition : position();
    MovePosition(from + v * dt);
    return;
  }
  const Vec3 current = velocity();
  if (v.x == 0 && v.z == 0 && state_) {
    // Standing still is no reason to wake a body at rest or to keep an awake one from settling:
    // an idle avatar falls asleep like any body, and a sleeping world costs no physics steps.
    state_->body->setLinearVelocity(ToBt(Masked({0, current.y, 0}, false)));
    return;
  }
  SetVelocity({v.x, current.y, v.z});
}

}  // namespace engine
