// Ray, sphere and overlap queries. Triggers sit in their own broadphase groups, so leaving them
// out is a mask; layers and the ignored object are checked per collider (per compound child for
// bodies).
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

physics_internal::QueryFilter MakeFilter(QueryTriggers triggers, std::uint32_t layers,
                                         const GameObject* ignore) {
  using namespace physics_internal;
  // Any setting other than Collide leaves both trigger groups out: the solids mask is 1 | 2 = 3,
  // against 15 for all four groups.
  const int groups = triggers == QueryTriggers::Collide ? kGroupAll : kGroupSolids;
  return {groups, layers, ignore};
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                QueryTriggers triggers, std::uint32_t layerMask,
                                                const GameObject* ignore) {
  // The filter is a temporary that lives until this call returns, which is long enough for the
  // callbacks that keep a reference to it.
  return impl_->Raycast(origin, direction, maxDistance, MakeFilter(triggers, layerMask, ignore));
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, QueryTriggers triggers,
                                                   std::uint32_t layerMask,
                                                   const GameObject* ignore) {
  return impl_->SphereCast(origin, radius, direction, maxDistance,
                           MakeFilter(triggers, layerMask, ignore));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius,
                                                   QueryTriggers triggers, std::uint32_t layerMask,
                                                   const GameObject* ignore) {
  return impl_->OverlapSphere(center, radius, MakeFilter(triggers, layerMask, ignore));
}

namespace physics_internal {

// Decides per collider by the layer and ignore settings alone; the trigger groups are checked only
// in the overload for Bullet objects.
bool QueryFilter::Accepts(const Collider& c) const {
  const int layer = c.gameObject().layer();
  // The range check comes first because shifting a 32-bit mask by a negative count or by 32 and
  // more is undefined. Layer 5, for example, passes only if the mask has bit 0x20 set.
  if (layer < 0 || layer > 31 || !((layers >> layer) & 1u)) return false;
  // Ignoring an object also ignores the colliders on objects below it in the hierarchy.
  if (ignore && (&c.gameObject() == ignore || c.gameObject().IsChildOf(*ignore))) return false;
  return true;
}

// Broadphase-level test; a body's compound passes here and its children are tested one by one.
bool QueryFilter::Accepts(const btCollisionObject& o) const {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  // An object without a proxy is not in the broadphase, so it has no group to compare.
  if (!p || !(p->m_collisionFilterGroup & groups) || p->m_collisionFilterMask == 0) return false;
  const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
  return tag && (!tag->collider || Accepts(*tag->collider));
}

namespace {

// For a hit on a compound Bullet puts the child index in m_triangleIndex; a plain convex shape
// comes with no info at all. With -1, Resolve still finds the collider of an object that has its
// own, or the only child of a body.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  // Replaces the base class's group and mask test, so the filter alone decides which objects the
  // ray is tested against.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = WorldImpl::Resolve(*r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
    // Returning the fraction unchanged keeps a rejected child from shortening the ray: if it is
    // hit at 0.2, an accepted collider at 0.6 behind it can still be found.
    if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
    // Bullet reports only hits no farther than the closest so far, so the last collider stored
    // here belongs to the final closest fraction.
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  const QueryFilter& filter;
  Collider* hit = nullptr;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = WorldImpl::Resolve(*r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
    // As for rays, a rejected child leaves the sweep at its full remaining length.
    if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
    hit = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const QueryFilter& filter;
  Collider* hit = nullptr;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& p, const QueryFilter& f) : probe(p), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are near but still apart; a gap of 0.01 is dropped, while
    // touching (0) or penetrating (negative) counts as overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can come as either side of the contact, so the other object and its child index
    // must be taken from the same, opposite side.
    const bool probeFirst = w0->getCollisionObject() == &probe;
    const btCollisionObject& other = *(probeFirst ? w1 : w0)->getCollisionObject();
    Collider* c = WorldImpl::Resolve(other, probeFirst ? index1 : index0);
    // One collider can yield several contact points, and a body several children, so each accepted
    // collider is added once, in the order found.
    if (c && filter.Accepts(*c) && std::find(hits.begin(), hits.end(), c) == hits.end())
      hits.push_back(c);
    return 0;
  }
  const btCollisionObject& probe;
  const QueryFilter& filter;
  std::vector<Collider*> hits;
};

bool CastSetup(Vec3 direction, float maxDistance, Vec3& unit, float& length) {
  unit = direction.Normalized();
  // The cap keeps the end point within the query limit even for an infinite maxDistance.
  length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  // Refuses a direction without length and a zero or negative distance; a NaN fails these
  // comparisons too.
  return unit.SqrLength() > 0 && length > 0;
}

}  // namespace

// O(log n + colliders whose boxes the ray crosses).
std::optional<RaycastHit> WorldImpl::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                             const QueryFilter& filter) {
  Vec3 unit;
  float length;
  if (!CastSetup(direction, maxDistance, unit, length)) return std::nullopt;
  // Colliders still queued join the world here; without it the ray would miss one enabled since
  // the last step. A refused cast returns before this work.
  Flush();
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  RayCallback cb(from, to, filter);
  world_.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return std::nullopt;
  // The direction has unit length, so fraction times length is a world distance: 0.25 of a 40 unit
  // ray gives 10.
  return RaycastHit{Ref<Collider>(cb.hit), ToVec3(cb.m_hitPointWorld),
                    ToVec3(cb.m_hitNormalWorld).Normalized(), cb.m_closestHitFraction * length};
}

// O(log n + colliders whose boxes the swept sphere crosses), each a GJK sweep.
std::optional<RaycastHit> WorldImpl::SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                float maxDistance, const QueryFilter& filter) {
  Vec3 unit;
  float length;
  // Written as a negated comparison so that a NaN radius is refused as well.
  if (!CastSetup(direction, maxDistance, unit, length) || !(radius > 0)) return std::nullopt;
  Flush();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), filter);
  world_.convexSweepTest(&sphere, from, to, cb, 0);
  if (!cb.hasHit() || !cb.hit) return std::nullopt;
  // The distance is how far the sphere's centre travels, not how far away the hit point is: radius
  // 0.5 moving straight at a wall 10 away gives about 9.5.
  return RaycastHit{Ref<Collider>(cb.hit), ToVec3(cb.m_hitPointWorld),
                    ToVec3(cb.m_hitNormalWorld).Normalized(), cb.m_closestHitFraction * length};
}

// O(log n + colliders whose boxes meet the sphere's), each a narrowphase test.
std::vector<Collider*> WorldImpl::OverlapSphere(Vec3 center, float radius,
                                                const QueryFilter& filter) {
  if (!(radius > 0)) return {};
  Flush();
  btSphereShape sphere(radius);
  // The probe is never added to the world; contactTest needs only its shape and transform, and
  // both it and the sphere must outlive that call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(probe, filter);
  cb.m_collisionFilterGroup = kGroupAll;
  cb.m_collisionFilterMask = filter.groups;
  world_.contactTest(&probe, cb);
  // hits is a member of cb, not a local variable, so without the move the vector would be copied.
  return std::move(cb.hits);
}

}  // namespace physics_internal
}  // namespace engine
