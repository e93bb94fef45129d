// Private to engine/physics: the Bullet side of colliders, bodies and the world. Only the
// physics .cpp files include this header; game code sees engine types only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Engine;
class GameObject;

namespace physics_internal {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// World position, rotation and lossy scale in one walk up the parent chain, with the same
// arithmetic as Transform, so an unchanged chain gives bit-equal results. O(depth).
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  bool operator==(const Pose&) const = default;
};
Pose WorldPose(const Transform& t);
// The pose `t` has now, read again only if its chain changed since `read`; `read` moves on.
Pose FreshPose(const Transform& t, const Pose& last, Transform::Stamp& read);

// Where a collider's shape sits in the world.
btTransform ShapeTransform(const Pose& pose, Vec3 center);

// Broadphase groups. Static solids only meet bodies and the triggers riding on bodies; triggers
// without a body meet bodies and other triggers, never the scenery they stand in.
inline constexpr int kGroupStatic = 1;
inline constexpr int kGroupBody = 2;
inline constexpr int kGroupTrigger = 4;
inline constexpr int kGroupBodyTrigger = 8;
inline constexpr int kGroupSolids = kGroupStatic | kGroupBody;
inline constexpr int kGroupAll = kGroupSolids | kGroupTrigger | kGroupBodyTrigger;
int MaskFor(int group);

// What a Bullet object stands for (its user pointer): a collider with an object of its own, or
// a body's compound. `body` is the owning body in both cases, so its parts never pair up.
struct ObjectTag {
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
};

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g);

struct ColliderState {
  WorldImpl* world = nullptr;
  bool pending = true;      // enabled, joins the world at the next step or query
  std::uint32_t id = 0;     // overlaps are keyed by it; a new one on every enable
  std::uint32_t index = 0;  // slot in WorldImpl::colliders_
  Rigidbody* body = nullptr;
  bool trigger = false;  // isTrigger as registered
  int childIndex = -1;   // in the body's compound (solid colliders on a body)
  ColliderGeometry geometry;
  Vec3 center;
  // Transform pose last pushed (colliders with their own object; on a body, only its scale), and
  // the transform stamp it was read at: a chain unchanged since then is not read again.
  Pose pose;
  Transform::Stamp read = 0;
  btTransform local = btTransform::getIdentity();  // shape pose in the body's frame
  float friction = -1;
  // A trigger's report filter as its broadphase pairs were last sorted by (see PairFilter).
  std::uint32_t reportLayers = ~0u;
  std::vector<std::string> reportTags;
  ObjectTag tag;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // all but solid colliders on a body
};

struct BodyState {
  std::uint32_t index = 0;  // slot in WorldImpl::bodies_
  ObjectTag tag;
  std::unique_ptr<btSphereShape> placeholder;  // the shape while no solid collider is on it
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> solids;    // wanted compound children
  std::vector<Collider*> children;  // compound children as built: child index -> collider
  std::vector<Collider*> triggers;  // triggers riding on the body
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // removed children, freed at rebuild
  bool dirty = false;
  bool inWorld = false;
  bool childMoved = false;
  // Settings as last applied.
  float mass = -1;
  bool kinematic = false;
  Vec3 gravity{1e30f, 0, 0};
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = -1, angularDrag = -1, dampingStep = -1;
  float friction = -1;
  Pose pose;  // transform pose last pushed or written back
  Transform::Stamp read = 0;  // the stamp `pose` was read at
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
};

// Pairs and events of the contact report.
struct PairRecord {
  std::uint64_t key = 0;  // lower id in the high half
  Collider* a = nullptr;  // the collider with the lower id
  Collider* b = nullptr;
  std::uint32_t idA = 0, idB = 0;
  bool trigger = false;
  bool toA = true, toB = true;  // the sides that want reports of it (a trigger's filter)
  float distance = 0;           // deepest point seen
  Vec3 point;
  Vec3 normal;  // from b towards a
};

struct ContactEvent {
  enum class Kind : std::uint8_t { Exit, Enter, Stay };
  Kind kind;
  bool trigger;
  bool toA, toB;  // the sides it goes to
  Ref<Collider> a, b;
  std::uint32_t idA, idB;
  Vec3 point, normal;
};

struct QueryFilter {
  int groups;  // broadphase groups the query sees
  std::uint32_t layers;
  const GameObject* ignore;
  bool Accepts(const Collider& c) const;
  bool Accepts(const btCollisionObject& o) const;
};

// Sends trigger pairs to WorldImpl::TestTriggerPair instead of Bullet's contact algorithms: a
// trigger needs a yes or no, not penetration depths (EPA) or a manifold with stale points.
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, WorldImpl* owner);

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  WorldImpl* owner_;
};

// Keeps a body's parts apart, applies the group masks and keeps out pairs of two triggers
// neither of which wants the other (trees lying in their grove, a zone beside a pad): those would
// otherwise be visited every step for as long as they stand there. A trigger whose filter (or
// any object's tag or layer) changes has its pairs sorted again before the next step.
// O(reportTags) per broadphase pair found.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // OnEnable queues a collider; it joins with the settings it has by then at the next step or
  // query, so that a component added at run time and then set up joins once, set up.
  void EnableCollider(Collider& c);
  void RemoveCollider(Collider& c, bool keepPairs = false);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  Rigidbody* FindBody(const Collider& c) const;

  void Step(float dt);
  void PushTransforms(float dt);
  // Adds queued colliders and rebuilds changed bodies; cheap when there is nothing to do.
  void Flush();

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t triggerTestsLastStep() const { return triggerTests_; }
  std::size_t restingSteps() const { return restingSteps_; }

  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const QueryFilter& filter);
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       const QueryFilter& filter);
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, const QueryFilter& filter);

  static Collider* Resolve(const btCollisionObject& o, int childIndex);
  // Called by the dispatcher during the step for every broadphase pair with a trigger in it.
  void TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
  static BodyState* StateOf(Rigidbody& rb) { return rb.state_.get(); }
  static ColliderState* StateOf(const Collider& c) { return c.state_.get(); }

 private:
  // A collider keeps `keepId` (and so its overlaps) when it only changes owner.
  void Register(Collider& c, std::uint32_t keepId);
  void FlushBodies();
  void Rehome(Collider& c);
  void SyncStandalone(Collider& c, ColliderState& s);
  void ResortPairs(Collider& c, ColliderState& s);
  void SyncChild(Collider& c, ColliderState& s);
  // PhysicsBodies.cpp
  void MarkDirty(Rigidbody& rb);
  void Rebuild(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb, BodyState& b);
  void ApplySettings(Rigidbody& rb, BodyState& b, float dt);
  void SyncBody(Rigidbody& rb, BodyState& b, float dt);
  void WriteBack();
  void ForgetUnsolvedPoints();
  void AddStandaloneObject(Collider& c, ColliderState& s);
  void ReplaceStandaloneShape(Collider& c, ColliderState& s, const ColliderGeometry& g);
  void WakeBodiesTouching(const btCollisionObject& o);
  void DropPairs(std::uint32_t id);
  // No dynamic body awake and no kinematic body moving: a step of an unchanged world would
  // move nothing and find the same overlaps. O(bodies).
  bool Settled() const;
  // PhysicsContacts.cpp
  // The reports of a step that found the last step's overlaps again: a stay for every trigger
  // pair, nothing for solid contacts. O(pairs).
  void RepeatStays();
  void GatherPairs();
  void DiffPairs();
  void Dispatch();
  bool Live(const ContactEvent& e) const;
  void Deliver(const ContactEvent& e, bool toA);

  btDefaultCollisionConfiguration config_;
  Dispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  PairFilter filter_;
  Vec3 gravity_{0, -9.81f, 0};
  float lastDt_ = 0.02f;
  std::uint32_t nextId_ = 1;
  std::uint64_t filterStamp_ = 0;  // GameObject::filterStamp() the trigger pairs were sorted at
  std::size_t triggerTests_ = 0;  // overlap tests of collider pairs with a trigger, this step
  // Something the Bullet world holds (an object, shape, pose, setting or filter) was changed
  // since the last step it ran: while it is false and every body rests, a step would find the
  // overlaps of the last one again, so it is not run (see Settled).
  bool changed_ = true;
  // What the last walk over the colliders saw: while no transform and no collider setting has
  // changed since, and no tag or layer, the walk would find every collider as it left it.
  Transform::Stamp walkedStamp_ = 0;
  std::uint64_t walkedSettings_ = 0;
  std::size_t restingSteps_ = 0;

  std::vector<Collider*> colliders_;
  std::vector<Collider*> pending_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Collider*> rehome_;

  std::vector<PairRecord> pairs_;        // overlapping now, sorted by key
  std::vector<PairRecord> found_;        // scratch: this step's pairs
  std::vector<PairRecord> triggerHits_;  // trigger overlaps found by this step's narrowphase
  std::vector<ContactEvent> events_;
  std::vector<ContactEvent> dispatching_;
};

}  // namespace physics_internal
}  // namespace engine
