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
#include "engine/physics/PhysicsInternal.h"

namespace engine {

// ---------------------------------------------------------------- the system's face

PhysicsWorld::PhysicsWorld(Engine& /*engine*/)
    : impl_(std::make_unique<physics_internal::WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vec3 gravity) { impl_->SetGravity(gravity); }
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->PushTransforms(0); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
std::size_t PhysicsWorld::triggerTestsLastStep() const { return impl_->triggerTestsLastStep(); }
std::size_t PhysicsWorld::restingSteps() const { return impl_->restingSteps(); }

namespace physics_internal {

namespace {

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
    if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject())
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

Pose FreshPose(const Transform& t, const Pose& last, Transform::Stamp& read) {
  const bool changed = t.ChangedSince(read);
  read = Transform::lastStamp();
  return changed ? WorldPose(t) : last;
}

btTransform ShapeTransform(const Pose& pose, Vec3 center) {
  return btTransform(ToBt(pose.rotation),
                     ToBt(pose.position + pose.rotation * Scale(pose.scale, center)));
}

int MaskFor(int group) {
  switch (group) {
    case kGroupStatic:
      return kGroupBody | kGroupBodyTrigger;
    case kGroupBody:
      return kGroupAll;
    case kGroupTrigger:
      return kGroupBody | kGroupTrigger | kGroupBodyTrigger;
    case kGroupBodyTrigger:
      return kGroupAll;
    default:
      return 0;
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
  const auto& oa = *static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto& ob = *static_cast<const btCollisionObject*>(b->m_clientObject);
  const auto* ta = static_cast<const ObjectTag*>(oa.getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(ob.getUserPointer());
  if (!ta || !tb) return true;
  if (ta->body && ta->body == tb->body) return false;
  if (!ta->collider || !tb->collider || oa.hasContactResponse() || ob.hasContactResponse())
    return true;
  return ta->collider->WantsReportsFor(*tb->collider) ||
         tb->collider->WantsReportsFor(*ta->collider);
}

// ---------------------------------------------------------------- world

WorldImpl::WorldImpl()
    : dispatcher_(&config_, this), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // Static objects sleep (see AddStandaloneObject) and are updated when they move, so Bullet
  // need not recompute 450 boxes that never change every step.
  world_.setForceUpdateAllAabbs(false);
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
  changed_ = true;
  world_.setGravity(ToBt(g));
  for (Rigidbody* rb : bodies_) ApplySettings(*rb, *rb->state_, lastDt_);
}

Rigidbody* WorldImpl::FindBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
          rb && rb->isActiveAndEnabled() && rb->state_)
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
  s.reportLayers = c.reportLayers;
  s.reportTags = c.reportTags;
  s.pose = WorldPose(c.transform());
  s.read = Transform::lastStamp();
  s.geometry = c.Geometry(s.pose.scale);
  s.shape = MakeShape(s.geometry);
  c.state_ = std::move(owned);
  colliders_.push_back(&c);
  changed_ = true;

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
  changed_ = true;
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
  // Asleep, Bullet leaves the object's box alone and skips it against sleeping bodies (their
  // contact stays as it was). Trigger pairs are tested whatever the sleep state.
  o.forceActivationState(ISLAND_SLEEPING);
  if (!s.trigger) WakeBodiesTouching(o);
}

void WorldImpl::RemoveCollider(Collider& c, bool keepPairs) {
  ColliderState& s = *c.state_;
  if (s.pending) {
    std::erase(pending_, &c);
    c.state_.reset();
    return;
  }
  changed_ = true;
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

// ---------------------------------------------------------------- the step

void WorldImpl::SyncStandalone(Collider& c, ColliderState& s) {
  const Pose pose = FreshPose(c.transform(), s.pose, s.read);
  if (c.dynamicFriction != s.friction) {
    s.friction = c.dynamicFriction;
    s.object->setFriction(s.friction);
    changed_ = true;
  }
  const ColliderGeometry g = c.Geometry(pose.scale);
  if (g != s.geometry) ReplaceStandaloneShape(c, s, g);
  if (pose == s.pose && c.center == s.center) return;
  changed_ = true;
  const bool solid = !s.trigger;
  if (solid) WakeBodiesTouching(*s.object);  // whatever rested on it
  s.pose = pose;
  s.center = c.center;
  s.object->setWorldTransform(ShapeTransform(pose, c.center));
  world_.updateSingleAabb(s.object.get());
  if (solid) WakeBodiesTouching(*s.object);
}

// Takes the trigger's pairs out of the broadphase and lets it find them again under its filter
// as it is now. Overlaps live on in pairs_, so nothing is reported for the move itself.
void WorldImpl::ResortPairs(Collider& c, ColliderState& s) {
  s.reportLayers = c.reportLayers;
  s.reportTags = c.reportTags;
  changed_ = true;
  // Its box as on joining the world (no contact margin): a still trigger's reach is unchanged.
  world_.refreshBroadphaseProxy(s.object.get());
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
  btTransform local = s.local;
  const Transform& t = c.transform();
  if (t.ChangedSince(s.read)) {
    if (!ChildLocal(c, rb, local)) {
      rehome_.push_back(&c);  // moved out from under its body
      return;
    }
    s.pose.scale = t.lossyScale();
    s.read = Transform::lastStamp();
  }
  if (c.center != s.center) {  // the centre is part of the shape's place in the body
    s.center = c.center;
    ChildLocal(c, rb, local);
  }
  const ColliderGeometry g = c.Geometry(s.pose.scale);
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
  changed_ = true;
  if (!b.dirty && s.childIndex >= 0) {
    b.compound->updateChildTransform(s.childIndex, local);
    b.childMoved = true;
  }
}

// O(colliders + bodies) stamp walks and compares per call; poses are recomputed only for chains
// that changed since their last read, and Bullet work is done only for what moved or changed.
void WorldImpl::PushTransforms(float dt) {
  Flush();
  rehome_.clear();
  // A tag or layer changed somewhere: any trigger pair may now be wanted (or not).
  const bool resortAll = GameObject::filterStamp() != filterStamp_;
  filterStamp_ = GameObject::filterStamp();
  // The walk is a string of cache misses (component, state, object), one collider after another:
  // ask for the ones a few places ahead while this one is compared.
  constexpr std::size_t kAhead = 8;
  const bool sameSettings = !resortAll && Collider::settingsStamp() == walkedSettings_;
  const bool still = sameSettings && Transform::lastStamp() == walkedStamp_;
  for (std::size_t i = 0; !still && i < colliders_.size(); ++i) {
    if (i + kAhead < colliders_.size()) __builtin_prefetch(colliders_[i + kAhead]);
    if (i + kAhead / 2 < colliders_.size()) {
      const Collider& next = *colliders_[i + kAhead / 2];
      __builtin_prefetch(next.state_.get());
      __builtin_prefetch(&next.transform());
    }
    Collider& c = *colliders_[i];
    ColliderState& s = *c.state_;
    // With no setting changed anywhere, only a moved chain can have changed this one.
    if (sameSettings && !c.transform().ChangedSince(s.read)) continue;
    if (c.isTrigger != s.trigger) {
      rehome_.push_back(&c);
    } else if (s.body && !s.trigger) {
      SyncChild(c, s);
    } else {
      SyncStandalone(c, s);
      if (s.trigger && (resortAll || c.reportLayers != s.reportLayers ||
                        c.reportTags.get() != s.reportTags))
        ResortPairs(c, s);
    }
  }
  walkedStamp_ = Transform::lastStamp();
  walkedSettings_ = Collider::settingsStamp();
  // Re-registering reorders colliders_, so it waits until the walk is over.
  for (std::size_t i = 0; i < rehome_.size(); ++i)
    if (Collider* c = rehome_[i]; c->state_ && !c->state_->pending) Rehome(*c);
  rehome_.clear();
  FlushBodies();
  const float step = dt > 0 ? dt : lastDt_;
  for (Rigidbody* rb : bodies_) SyncBody(*rb, *rb->state_, step);
  FlushBodies();  // kinematic switches
}

// Manifolds keep old points and only refresh their distance along the old normal, so a point
// made on the far side of a shape reads deeper and deeper as the shapes part, until the (fat)
// broadphase boxes separate. No solver uses kinematic-static manifolds: empty them so that after
// the step they hold this step's narrowphase answer only. O(manifolds).
void WorldImpl::ForgetUnsolvedPoints() {
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0 && !dispatcher_.needsResponse(m->getBody0(), m->getBody1()))
      m->clearManifold();
  }
}

bool WorldImpl::Settled() const {
  for (const Rigidbody* rb : bodies_) {
    const BodyState& b = *rb->state_;
    if (!b.inWorld) continue;
    const btRigidBody& body = *b.body;
    // A kinematic body is always awake to Bullet; it rests once a step has seen it stand.
    if (b.kinematic ? !body.getLinearVelocity().isZero() || !body.getAngularVelocity().isZero()
                    : body.isActive())
      return false;
  }
  return true;
}

void WorldImpl::Step(float dt) {
  if (dt > 0) lastDt_ = dt;
  PushTransforms(dt);
  if (dt <= 0) return;
  // The second and third step of a fast frame usually see the world as the first one left it.
  if (!changed_ && Settled()) {
    ++restingSteps_;
    RepeatStays();
    Dispatch();
    return;
  }
  ForgetUnsolvedPoints();
  triggerHits_.clear();
  triggerTests_ = 0;
  world_.stepSimulation(dt, 0);
  // From here on, a change (bodies written back, riding triggers moved, callbacks) is news.
  changed_ = false;
  WriteBack();
  GatherPairs();
  DiffPairs();
  Dispatch();
}

}  // namespace physics_internal
}  // namespace engine
