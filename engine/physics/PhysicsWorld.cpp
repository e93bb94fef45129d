// The Bullet world and the bookkeeping that keeps it in step with the scene: colliders and
// bodies join in OnEnable and leave in OnDisable; every fixed step pushes what moved, steps once
// and writes bodies back. Bullet sees a body as one compound of its solid colliders; triggers
// and static colliders are objects of their own.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

// ---------------------------------------------------------------- the system's face

PhysicsWorld::PhysicsWorld(Engine& engine)
    : impl_(std::make_unique<physics_internal::WorldImpl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vec3 gravity) { impl_->SetGravity(gravity); }
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->PushTransforms(0); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

namespace physics_internal {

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

// The collider object's frame in its body's frame (the body's scale counts, its pose does
// not), from the local values between them: stable while the body moves. False if the body is
// no longer an ancestor. O(depth²), depth being a level or two.
bool RelativeToBody(const Transform& t, const GameObject& bodyObject, Vec3& pos, Quat& rot) {
  if (&t.gameObject() == &bodyObject) {
    pos = {};
    rot = {};
    return true;
  }
  const Transform* p = t.parent();
  if (!p || !RelativeToBody(*p, bodyObject, pos, rot)) return false;
  pos = pos + rot * Scale(p->lossyScale(), t.localPosition());
  rot = rot * t.localRotation();
  return true;
}

bool ChildLocal(const Collider& c, const Rigidbody& rb, btTransform& out) {
  Vec3 pos;
  Quat rot;
  if (!RelativeToBody(c.transform(), rb.gameObject(), pos, rot)) return false;
  pos = pos + rot * Scale(c.transform().lossyScale(), c.center);
  out = btTransform(ToBt(rot), ToBt(pos));
  return true;
}

struct WakeCallback final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !o->isStaticOrKinematicObject())
      o->activate();
    return true;
  }
};

}  // namespace

Pose WorldPose(const Transform& t) {
  const Transform* p = t.parent();
  if (!p) return {t.localPosition(), t.localRotation(), t.localScale()};
  Pose pp = WorldPose(*p);
  return {pp.position + pp.rotation * Scale(pp.scale, t.localPosition()),
          pp.rotation * t.localRotation(), Scale(pp.scale, t.localScale())};
}

btTransform ShapeTransform(const Pose& pose, Vec3 center) {
  return btTransform(ToBt(pose.rotation),
                     ToBt(pose.position + pose.rotation * Scale(pose.scale, center)));
}

int MaskFor(int group) {
  switch (group) {
    case kGroupStatic: return kGroupBody | kGroupBodyTrigger;
    case kGroupBody: return kGroupAll;
    case kGroupTrigger: return kGroupBody | kGroupTrigger | kGroupBodyTrigger;
    case kGroupBodyTrigger: return kGroupAll;
    default: return 0;
  }
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
  constexpr float kMinSize = 1e-4f;
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      btVector3 he(std::max(g.halfExtents.x, kMinSize), std::max(g.halfExtents.y, kMinSize),
                   std::max(g.halfExtents.z, kMinSize));
      auto box = std::make_unique<btBoxShape>(he);
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      const btScalar thinnest = std::min({he.x(), he.y(), he.z()});
      box->setMargin(std::min(btScalar(0.04), thinnest * btScalar(0.2)));
      return box;
    }
    case ColliderGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(g.radius, kMinSize));
    case ColliderGeometry::Kind::Capsule: {
      const float r = std::max(g.radius, kMinSize);
      const float cylinder = std::max(g.height - 2 * r, 0.0f);
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* ta = static_cast<const ObjectTag*>(
      static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(
      static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
  return !(ta && tb && ta->body && ta->body == tb->body);
}

// ---------------------------------------------------------------- world

WorldImpl::WorldImpl(Engine& engine)
    : engine_(engine),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  world_.setGravity(ToBt(gravity_));
}

WorldImpl::~WorldImpl() {
  // Systems go after the scenes, so normally nothing is left; let stragglers go quietly.
  for (Rigidbody* rb : bodies_) {
    if (rb->state_->inWorld) world_.removeRigidBody(rb->state_->body.get());
    rb->state_.reset();
  }
  for (Collider* c : colliders_) {
    if (c->state_->object) world_.removeCollisionObject(c->state_->object.get());
    c->state_.reset();
  }
  for (Collider* c : pending_) c->state_.reset();
}

void WorldImpl::SetGravity(Vec3 g) {
  gravity_ = g;
  world_.setGravity(ToBt(g));
  for (Rigidbody* rb : bodies_) ApplySettings(*rb, *rb->state_, lastDt_);
}

Rigidbody* WorldImpl::FindBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled() && rb->state_)
        return rb;
  return nullptr;
}

// ---------------------------------------------------------------- colliders

void WorldImpl::EnableCollider(Collider& c) {
  c.state_ = std::make_unique<ColliderState>();
  c.state_->world = this;
  pending_.push_back(&c);
}

void WorldImpl::Flush() {
  if (!pending_.empty()) {
    // In enable order, which is the order their reports go out within a step.
    std::vector<Collider*> joining = std::move(pending_);
    pending_.clear();
    for (Collider* c : joining) Register(*c, 0);
  }
  FlushBodies();
}

void WorldImpl::Register(Collider& c, std::uint32_t keepId) {
  auto owned = std::make_unique<ColliderState>();
  ColliderState& s = *owned;
  s.world = this;
  s.pending = false;
  s.id = keepId ? keepId : nextId_++;
  s.index = static_cast<std::uint32_t>(colliders_.size());
  s.trigger = c.isTrigger;
  s.body = FindBody(c);
  s.tag = {&c, s.body};
  s.center = c.center;
  s.pose = WorldPose(c.transform());
  s.geometry = c.Geometry(s.pose.scale);
  s.shape = MakeShape(s.geometry);
  c.state_ = std::move(owned);
  colliders_.push_back(&c);

  if (s.body && !s.trigger) {
    BodyState& b = *s.body->state_;
    ChildLocal(c, *s.body, s.local);
    b.solids.push_back(&c);
    MarkDirty(*s.body);
    return;
  }
  if (s.body) s.body->state_->triggers.push_back(&c);
  AddStandaloneObject(c, s);
}

void WorldImpl::AddStandaloneObject(Collider& c, ColliderState& s) {
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  o.setWorldTransform(ShapeTransform(s.pose, s.center));
  o.setUserPointer(&s.tag);
  s.friction = c.dynamicFriction;
  o.setFriction(s.friction);
  int group = kGroupStatic;
  if (s.trigger) {
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = s.body ? kGroupBodyTrigger : kGroupTrigger;
  }
  world_.addCollisionObject(&o, group, MaskFor(group));
  if (!s.trigger) WakeBodiesTouching(o);
}

void WorldImpl::RemoveCollider(Collider& c, bool keepPairs) {
  ColliderState& s = *c.state_;
  if (s.pending) {
    std::erase(pending_, &c);
    c.state_.reset();
    return;
  }
  if (s.object) {
    if (!s.trigger) WakeBodiesTouching(*s.object);
    world_.removeCollisionObject(s.object.get());
  }
  // The body's state is gone already when the body itself is leaving.
  if (s.body && s.body->state_) {
    BodyState& b = *s.body->state_;
    if (s.trigger) {
      std::erase(b.triggers, &c);
    } else {
      std::erase(b.solids, &c);
      // The compound still points at the shape until it is rebuilt.
      b.retired.push_back(std::move(s.shape));
      MarkDirty(*s.body);
    }
  }
  Collider* last = colliders_.back();
  colliders_[s.index] = last;
  last->state_->index = s.index;
  colliders_.pop_back();
  if (!keepPairs) DropPairs(s.id);
  c.state_.reset();
}

// Moves a collider to the body it now belongs to (or to none), keeping its overlaps.
void WorldImpl::Rehome(Collider& c) {
  const std::uint32_t id = c.state_->id;
  const bool sameKind = c.state_->trigger == c.isTrigger;
  RemoveCollider(c, sameKind);
  Register(c, sameKind ? id : 0);
}

void WorldImpl::WakeBodiesTouching(const btCollisionObject& o) {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  if (!p) return;
  WakeCallback wake;
  broadphase_.aabbTest(p->m_aabbMin, p->m_aabbMax, wake);
}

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
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_STATIC_OBJECT);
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
    b.constraints = rb.constraints;
    body.setLinearFactor(ToBt(FreeAxes(rb.constraints, false)));
    body.setAngularFactor(ToBt(FreeAxes(rb.constraints, true)));
    // Factors mask forces and contacts only; what the body already has goes too.
    body.setLinearVelocity(ToBt(rb.Masked(ToVec3(body.getLinearVelocity()), false)));
    body.setAngularVelocity(ToBt(rb.Masked(ToVec3(body.getAngularVelocity()), true)));
  }
  const Vec3 g = rb.useGravity && !rb.isKinematic ? gravity_ : Vec3{};
  if (g != b.gravity) {
    b.gravity = g;
    body.setGravity(ToBt(g));
    body.activate();
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingStep) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = dt;
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
  }
  float friction = b.children.empty() ? 0.6f : 1e30f;
  for (Collider* c : b.children) friction = std::min(friction, c->dynamicFriction);
  if (friction != b.friction) {
    b.friction = friction;
    body.setFriction(friction);
  }
}

// ---------------------------------------------------------------- the step

void WorldImpl::SyncStandalone(Collider& c, ColliderState& s) {
  const Pose pose = WorldPose(c.transform());
  if (c.dynamicFriction != s.friction) {
    s.friction = c.dynamicFriction;
    s.object->setFriction(s.friction);
  }
  const ColliderGeometry g = c.Geometry(pose.scale);
  if (g != s.geometry) ReplaceStandaloneShape(c, s, g);
  if (pose == s.pose && c.center == s.center) return;
  const bool solid = !s.trigger;
  if (solid) WakeBodiesTouching(*s.object);  // whatever rested on it
  s.pose = pose;
  s.center = c.center;
  s.object->setWorldTransform(ShapeTransform(pose, c.center));
  world_.updateSingleAabb(s.object.get());
  if (solid) WakeBodiesTouching(*s.object);
}

void WorldImpl::ReplaceStandaloneShape(Collider& c, ColliderState& s, const ColliderGeometry& g) {
  // Out and back in, so that no pair keeps a collision algorithm made for the old shape.
  world_.removeCollisionObject(s.object.get());
  s.geometry = g;
  s.shape = MakeShape(g);
  s.object.reset();
  AddStandaloneObject(c, s);
}

void WorldImpl::SyncChild(Collider& c, ColliderState& s) {
  Rigidbody& rb = *s.body;
  BodyState& b = *rb.state_;
  btTransform local;
  if (!ChildLocal(c, rb, local)) {
    rehome_.push_back(&c);  // moved out from under its body
    return;
  }
  const ColliderGeometry g = c.Geometry(c.transform().lossyScale());
  if (g != s.geometry) {
    s.geometry = g;
    b.retired.push_back(std::move(s.shape));
    s.shape = MakeShape(g);
    s.local = local;
    MarkDirty(rb);
    return;
  }
  if (local == s.local) return;
  s.local = local;
  if (!b.dirty && s.childIndex >= 0) {
    b.compound->updateChildTransform(s.childIndex, local);
    b.childMoved = true;
  }
}

void WorldImpl::SyncBody(Rigidbody& rb, BodyState& b, float dt) {
  ApplySettings(rb, b, dt);
  btRigidBody& body = *b.body;
  const Pose pose = WorldPose(rb.transform());
  const bool kinematic = b.kinematic;
  bool moved = false;
  btTransform to;
  if (b.movePosition || b.moveRotation) {
    to = btTransform(ToBt(b.moveRotation.value_or(pose.rotation)),
                     ToBt(b.movePosition.value_or(pose.position)));
    moved = true;
  } else if (pose.position != b.pose.position || pose.rotation != b.pose.rotation) {
    to = btTransform(ToBt(pose.rotation), ToBt(pose.position));  // moved by code: teleport
    b.pose = pose;
    moved = true;
  }
  if (moved) {
    // Kinematic: keep the old interpolation pose so Bullet derives the velocity that pushes.
    if (kinematic)
      body.setWorldTransform(to);
    else
      body.setCenterOfMassTransform(to);
    body.activate();
  }
  if ((moved || b.childMoved) && b.inWorld) world_.updateSingleAabb(&body);
  b.childMoved = false;
}

// O(colliders + bodies) compares per call; Bullet work only for what moved or changed.
void WorldImpl::PushTransforms(float dt) {
  Flush();
  rehome_.clear();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    ColliderState& s = *c.state_;
    if (c.isTrigger != s.trigger)
      rehome_.push_back(&c);
    else if (s.body && !s.trigger)
      SyncChild(c, s);
    else
      SyncStandalone(c, s);
  }
  // Re-registering reorders colliders_, so it waits until the walk is over.
  for (std::size_t i = 0; i < rehome_.size(); ++i)
    if (Collider* c = rehome_[i]; c->state_ && !c->state_->pending) Rehome(*c);
  rehome_.clear();
  FlushBodies();
  const float step = dt > 0 ? dt : lastDt_;
  for (Rigidbody* rb : bodies_) SyncBody(*rb, *rb->state_, step);
  FlushBodies();  // kinematic switches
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
    for (Collider* c : b.triggers) SyncStandalone(*c, *c->state_);
  }
}

// Manifolds keep old points and only refresh their distance along the old normal, so a point
// made near the far side of a trigger reads deeper and deeper as the shapes part, until the
// (fat) broadphase boxes separate. No solver uses trigger or kinematic-static manifolds: empty
// them so that after the step they hold this step's narrowphase answer only. O(manifolds).
void WorldImpl::ForgetUnsolvedPoints() {
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0 && !dispatcher_.needsResponse(m->getBody0(), m->getBody1()))
      m->clearManifold();
  }
}

void WorldImpl::Step(float dt) {
  if (dt > 0) lastDt_ = dt;
  PushTransforms(dt);
  if (dt <= 0) return;
  ForgetUnsolvedPoints();
  world_.stepSimulation(dt, 0);
  WriteBack();
  GatherPairs();
  DiffPairs();
  Dispatch();
}

}  // namespace physics_internal
}  // namespace engine
