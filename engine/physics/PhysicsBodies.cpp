// Bodies in the Bullet world: each is a btRigidBody whose shape is a compound of the solid
// colliders on it and below it, rebuilt when those change. Settings are plain fields on the
// component, compared each step and applied when they differ; poses go in before the step (moves
// by code) and come back out after it (simulated bodies).
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_internal {

namespace {

constexpr float kMinMass = 1e-4f;

Vec3 FreeAxes(RigidbodyConstraints c, bool rotation) {
  const std::uint32_t bits = std::uint32_t(c) >> (rotation ? 4 : 1);
  return {bits & 1u ? 0.0f : 1.0f, bits & 2u ? 0.0f : 1.0f, bits & 4u ? 0.0f : 1.0f};
}

// Bullet damps by (1 - d)^dt per step; drag asks for 1 / (1 + drag·dt).
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- bodies

void WorldImpl::AddBody(Rigidbody& rb) {
  auto owned = std::make_unique<BodyState>();
  BodyState& b = *owned;
  b.tag = {nullptr, &rb};
  b.placeholder = std::make_unique<btSphereShape>(btScalar(0.05));
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.placeholder.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.pose = WorldPose(rb.transform());
  b.read = Transform::lastStamp();
  b.body->setCenterOfMassTransform(btTransform(ToBt(b.pose.rotation), ToBt(b.pose.position)));
  b.index = static_cast<std::uint32_t>(bodies_.size());
  rb.state_ = std::move(owned);
  bodies_.push_back(&rb);
  ApplySettings(rb, b, lastDt_);
  b.body->setLinearVelocity(ToBt(rb.Masked(rb.pendingVelocity_, false)));
  b.body->setAngularVelocity(ToBt(rb.Masked(rb.pendingAngularVelocity_, true)));
  rb.pendingVelocity_ = rb.pendingAngularVelocity_ = {};
  MarkDirty(rb);
  // Colliders already in the world below this body now move with it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->state_ && !c->state_->pending && FindBody(*c) != c->state_->body) Rehome(*c);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  // Taking the state first hides the body from FindBody while its colliders find new owners.
  std::unique_ptr<BodyState> b = std::move(rb.state_);
  changed_ = true;
  if (b->inWorld) world_.removeRigidBody(b->body.get());
  Rigidbody* last = bodies_.back();
  bodies_[b->index] = last;
  if (last != &rb) last->state_->index = b->index;
  bodies_.pop_back();
  std::erase(dirtyBodies_, &rb);
  std::vector<Collider*> riders = b->solids;
  riders.insert(riders.end(), b->triggers.begin(), b->triggers.end());
  for (Collider* c : riders)
    if (c->state_) Rehome(*c);
}

void WorldImpl::MarkDirty(Rigidbody& rb) {
  changed_ = true;
  BodyState& b = *rb.state_;
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies_.push_back(&rb);
}

void WorldImpl::FlushBodies() {
  if (dirtyBodies_.empty()) return;
  // Rebuilding may not add to the list, but be safe with an index loop.
  for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
    Rigidbody* rb = dirtyBodies_[i];
    if (rb->state_ && rb->state_->dirty) Rebuild(*rb);
  }
  dirtyBodies_.clear();
}

// Swaps in a fresh compound of the body's solid colliders. O(children + broadphase re-insert).
void WorldImpl::Rebuild(Rigidbody& rb) {
  BodyState& b = *rb.state_;
  if (b.inWorld) world_.removeRigidBody(b.body.get());
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  b.children = b.solids;
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderState& s = *b.children[i]->state_;
    s.childIndex = static_cast<int>(i);
    compound->addChildShape(s.local, s.shape.get());
  }
  b.body->setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get())
                                               : compound.get());
  b.compound = std::move(compound);
  b.retired.clear();
  b.dirty = false;
  b.childMoved = false;
  b.kinematic = rb.isKinematic;
  ApplyMass(rb, b);
  // A body with no solid collider still moves (its triggers ride on it) but meets nothing.
  world_.addRigidBody(b.body.get(), kGroupBody, b.children.empty() ? 0 : MaskFor(kGroupBody));
  b.inWorld = true;
}

void WorldImpl::ApplyMass(Rigidbody& rb, BodyState& b) {
  changed_ = true;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  b.mass = std::max(rb.mass, kMinMass);
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static as well; it is kinematic only.
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    body.setCollisionFlags(flags);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
}

// Cheap compares each step; Bullet is touched only for what changed.
void WorldImpl::ApplySettings(Rigidbody& rb, BodyState& b, float dt) {
  btRigidBody& body = *b.body;
  if (rb.isKinematic != b.kinematic) {
    MarkDirty(rb);  // Bullet wants a body out of the world while it changes kind
  } else if (std::max(rb.mass, kMinMass) != b.mass) {
    ApplyMass(rb, b);
  }
  if (rb.constraints != b.constraints) {
    changed_ = true;
    b.constraints = rb.constraints;
    body.setLinearFactor(ToBt(FreeAxes(rb.constraints, false)));
    body.setAngularFactor(ToBt(FreeAxes(rb.constraints, true)));
    // Factors mask forces and contacts only; what the body already has goes too.
    body.setLinearVelocity(ToBt(rb.Masked(ToVec3(body.getLinearVelocity()), false)));
    body.setAngularVelocity(ToBt(rb.Masked(ToVec3(body.getAngularVelocity()), true)));
  }
  const Vec3 g = rb.useGravity && !rb.isKinematic ? gravity_ : Vec3{};
  if (g != b.gravity) {
    changed_ = true;
    b.gravity = g;
    body.setGravity(ToBt(g));
    body.activate();
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingStep) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = dt;
    changed_ = true;
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
  }
  float friction = b.children.empty() ? 0.6f : 1e30f;
  for (Collider* c : b.children) friction = std::min(friction, c->dynamicFriction.get());
  if (friction != b.friction) {
    changed_ = true;
    b.friction = friction;
    body.setFriction(friction);
  }
}

void WorldImpl::SyncBody(Rigidbody& rb, BodyState& b, float dt) {
  ApplySettings(rb, b, dt);
  btRigidBody& body = *b.body;
  Transform::Stamp read = b.read;
  const Pose pose = FreshPose(rb.transform(), b.pose, read);
  const bool kinematic = b.kinematic;
  bool moved = false;
  btTransform to;
  if (b.movePosition || b.moveRotation) {
    to = btTransform(ToBt(b.moveRotation.value_or(pose.rotation)),
                     ToBt(b.movePosition.value_or(pose.position)));
    moved = true;
  } else if (pose.position != b.pose.position || pose.rotation != b.pose.rotation) {
    to = btTransform(ToBt(pose.rotation), ToBt(pose.position));  // moved by code: teleport
    moved = true;
  }
  // With a move pending, the pose is taken again after the step (WriteBack).
  if (!b.movePosition && !b.moveRotation) {
    b.pose = pose;
    b.read = read;
  }
  if (moved) {
    // Kinematic: keep the old interpolation pose so Bullet derives the velocity that pushes.
    if (kinematic)
      body.setWorldTransform(to);
    else
      body.setCenterOfMassTransform(to);
    body.activate();
  }
  if (moved || b.childMoved) changed_ = true;
  if ((moved || b.childMoved) && b.inWorld) world_.updateSingleAabb(&body);
  b.childMoved = false;
}

void WorldImpl::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    BodyState& b = *rb->state_;
    if (!b.inWorld) continue;
    const bool moveTarget = b.movePosition || b.moveRotation;
    Transform& tr = rb->transform();
    if (b.kinematic) {
      if (!moveTarget) continue;
      const btTransform& t = b.body->getWorldTransform();
      tr.SetPosition(ToVec3(t.getOrigin()));
      tr.SetRotation(ToQuat(t.getRotation()));
    } else {
      if (!b.body->isActive() && !moveTarget) continue;  // asleep: nothing moved
      const btTransform& t = b.body->getWorldTransform();
      tr.SetPosition(ToVec3(t.getOrigin()));
      tr.SetRotation(ToQuat(t.getRotation()));
    }
    b.movePosition.reset();
    b.moveRotation.reset();
    // Compare against what the transform reads back, not what was written: rounding in the
    // parent chain must not look like a move by code next step.
    b.pose = WorldPose(tr);
    b.read = Transform::lastStamp();
    for (Collider* c : b.triggers) SyncStandalone(*c, *c->state_);
  }
}

}  // namespace engine::physics_internal
