// The contact report: after each step the narrowphase manifolds say which collider pairs touch;
// comparing with the previous step's pairs gives enter, stay (triggers) and exit, which go to the
// components on both objects (and on the objects of the bodies the colliders ride on).
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_internal {

namespace {

std::uint64_t PairKey(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t(lo) << 32) | hi; }

// GJK on the shapes' cores (segment, point, shrunk box) plus their margins: no penetration depth
// needed, so no EPA. O(a few support-point iterations).
bool OverlapGjk(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                const btTransform& tb) {
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
  btGjkEpaSolver2::sResults r;
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r))
    return r.distance <= a.getMargin() + b.getMargin();
  return r.status != btGjkEpaSolver2::sResults::Separated;  // cores meet, or just touch
}

btVector3 ClosestOnSegment(const btCapsuleShape& capsule, const btTransform& t,
                           const btVector3& p) {
  const btVector3 axis = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  const btVector3 from = t.getOrigin() - axis;
  const btVector3 span = axis * 2;
  const btScalar len2 = span.length2();
  const btScalar f =
      len2 > 0 ? btClamped((p - from).dot(span) / len2, btScalar(0), btScalar(1)) : 0;
  return from + span * f;
}

// Exact closed forms for the pairs with a sphere in them (most trigger pairs: zones and pick-up
// ranges are spheres); GJK for the rest. O(1).
bool Overlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
             const btTransform& tb) {
  const int kindA = a.getShapeType(), kindB = b.getShapeType();
  if (kindB == SPHERE_SHAPE_PROXYTYPE && kindA != SPHERE_SHAPE_PROXYTYPE)
    return Overlap(b, tb, a, ta);
  if (kindA != SPHERE_SHAPE_PROXYTYPE) return OverlapGjk(a, ta, b, tb);
  const btScalar r = static_cast<const btSphereShape&>(a).getRadius();
  const btVector3& c = ta.getOrigin();
  switch (kindB) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = r + static_cast<const btSphereShape&>(b).getRadius();
      return c.distance2(tb.getOrigin()) <= reach * reach;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin();
      const btVector3 local = tb.invXform(c);
      const btVector3 nearest(btClamped(local.x(), -half.x(), half.x()),
                              btClamped(local.y(), -half.y(), half.y()),
                              btClamped(local.z(), -half.z(), half.z()));
      return local.distance2(nearest) <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(b);
      const btScalar reach = r + capsule.getRadius();
      return c.distance2(ClosestOnSegment(capsule, tb, c)) <= reach * reach;
    }
    default:
      return OverlapGjk(a, ta, b, tb);
  }
}

// A collider with an object of its own that reports nothing: a passive trigger.
bool WantsNothing(const btCollisionObject& o) {
  const Collider* c = static_cast<const ObjectTag*>(o.getUserPointer())->collider;
  return c && c->isTrigger && c->reportLayers == 0;
}

// Calls fn(collider, shape, world transform) for the object's convex parts: itself, or the
// children of a body's compound.
template <class Fn>
void ForEachPart(const btCollisionObject& o, Fn&& fn) {
  const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
  if (tag->collider) {
    fn(tag->collider, static_cast<const btConvexShape&>(*o.getCollisionShape()),
       o.getWorldTransform());
    return;
  }
  const BodyState& b = *WorldImpl::StateOf(*tag->body);
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    const int child = static_cast<int>(i);
    fn(b.children[i], static_cast<const btConvexShape&>(*b.compound->getChildShape(child)),
       o.getWorldTransform() * b.compound->getChildTransform(child));
  }
}

}  // namespace

Dispatcher::Dispatcher(btCollisionConfiguration* config, WorldImpl* owner)
    : btCollisionDispatcher(config), owner_(owner) {
  setNearCallback(&Dispatcher::NearCallback);
}

void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a.hasContactResponse() && b.hasContactResponse()) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  static_cast<Dispatcher&>(dispatcher).owner_->TestTriggerPair(a, b);
}

// O(parts of a × parts of b) GJK tests, each behind a box check; one part each but for bodies.
// Two passive triggers (trees lying in each other, visitors passing) cost no box checks at all.
void WorldImpl::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
  if (WantsNothing(a) && WantsNothing(b)) return;
  const btBroadphaseProxy& pa = *a.getBroadphaseHandle();
  const btBroadphaseProxy& pb = *b.getBroadphaseHandle();
  ForEachPart(a, [&](Collider* ca, const btConvexShape& sa, const btTransform& ta) {
    btVector3 lo, hi;
    sa.getAabb(ta, lo, hi);
    if (!TestAabbAgainstAabb2(lo, hi, pb.m_aabbMin, pb.m_aabbMax)) return;
    ForEachPart(b, [&](Collider* cb, const btConvexShape& sb, const btTransform& tb) {
      sb.getAabb(tb, lo, hi);
      if (!TestAabbAgainstAabb2(lo, hi, pa.m_aabbMin, pa.m_aabbMax)) return;
      // A pair nobody listens to costs no overlap test.
      const bool aWants = ca->WantsReportsFor(*cb), bWants = cb->WantsReportsFor(*ca);
      if (!aWants && !bWants) return;
      ++triggerTests_;
      if (!Overlap(sa, ta, sb, tb)) return;
      PairRecord r;
      r.trigger = true;
      const std::uint32_t ia = ca->state_->id, ib = cb->state_->id;
      if (ia < ib)
        r.a = ca, r.b = cb, r.idA = ia, r.idB = ib, r.toA = aWants, r.toB = bWants;
      else
        r.a = cb, r.b = ca, r.idA = ib, r.idB = ia, r.toA = bWants, r.toB = aWants;
      r.key = PairKey(r.idA, r.idB);
      triggerHits_.push_back(r);
    });
  });
}

Collider* WorldImpl::Resolve(const btCollisionObject& o, int childIndex) {
  const auto* tag = static_cast<const ObjectTag*>(o.getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body || !tag->body->state_) return nullptr;
  const auto& children = tag->body->state_->children;
  if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
    return children[childIndex];
  return children.size() == 1 ? children.front() : nullptr;
}

void WorldImpl::DropPairs(std::uint32_t id) {
  std::erase_if(pairs_, [id](const PairRecord& p) { return p.idA == id || p.idB == id; });
}

// O(manifolds × 4 points) plus a sort of the pairs found. Solid pairs come from the contact
// manifolds, trigger pairs from TestTriggerPair during the step.
void WorldImpl::GatherPairs() {
  found_.assign(triggerHits_.begin(), triggerHits_.end());
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* ca = Resolve(*m->getBody0(), pt.m_index0);
      Collider* cb = Resolve(*m->getBody1(), pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      const ColliderState& sa = *ca->state_;
      const ColliderState& sb = *cb->state_;
      PairRecord r;
      r.trigger = sa.trigger || sb.trigger;  // never, as trigger pairs make no manifolds
      r.distance = pt.getDistance();
      r.point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
      r.normal = ToVec3(pt.m_normalWorldOnB);  // Bullet's normal points from B towards A
      if (sa.id < sb.id) {
        r.a = ca, r.b = cb, r.idA = sa.id, r.idB = sb.id;
      } else {
        r.a = cb, r.b = ca, r.idA = sb.id, r.idB = sa.id;
        r.normal = -r.normal;
      }
      r.key = PairKey(r.idA, r.idB);
      found_.push_back(r);
    }
  }
  std::sort(found_.begin(), found_.end(), [](const PairRecord& x, const PairRecord& y) {
    return x.key != y.key ? x.key < y.key : x.distance < y.distance;
  });
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
               found_.end());
}

// Merge of two sorted lists: O(old + new pairs). Each side of a trigger pair has its own run of
// enter, stays and exit, from the steps in which it wanted the pair.
void WorldImpl::DiffPairs() {
  events_.clear();
  auto event = [this](ContactEvent::Kind kind, const PairRecord& r, bool toA, bool toB) {
    if (!toA && !toB) return;
    events_.push_back({kind, r.trigger, toA, toB, Ref<Collider>(r.a), Ref<Collider>(r.b), r.idA,
                       r.idB, r.point, r.normal});
  };
  using Kind = ContactEvent::Kind;
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      const PairRecord& gone = pairs_[i++];
      event(Kind::Exit, gone, gone.toA, gone.toB);
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      const PairRecord& fresh = found_[j++];
      event(Kind::Enter, fresh, fresh.toA, fresh.toB);
    } else {
      const PairRecord &was = pairs_[i++], &now = found_[j++];
      if (now.trigger) {
        event(Kind::Exit, was, was.toA && !now.toA, was.toB && !now.toB);
        event(Kind::Enter, now, !was.toA && now.toA, !was.toB && now.toB);
        event(Kind::Stay, now, was.toA && now.toA, was.toB && now.toB);
      }
    }
  }
  pairs_.swap(found_);
  // Leaving one zone comes before entering the next; stays come last.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ContactEvent& x, const ContactEvent& y) { return x.kind < y.kind; });
}

void WorldImpl::RepeatStays() {
  events_.clear();
  for (const PairRecord& r : pairs_)
    if (r.trigger && (r.toA || r.toB))
      events_.push_back({ContactEvent::Kind::Stay, true, r.toA, r.toB, Ref<Collider>(r.a),
                         Ref<Collider>(r.b), r.idA, r.idB, r.point, r.normal});
}

// Both colliders still exist and are still in the world under the ids the event was made for:
// a collider disabled (or re-enabled) by an earlier callback ends its pairs silently.
bool WorldImpl::Live(const ContactEvent& e) const {
  const Collider* a = e.a.get();
  const Collider* b = e.b.get();
  return a && b && a->state_ && b->state_ && a->state_->id == e.idA && b->state_->id == e.idB;
}

void WorldImpl::Deliver(const ContactEvent& e, bool toA) {
  if (!(toA ? e.toA : e.toB) || !Live(e)) return;
  Collider& self = toA ? *e.a : *e.b;
  Collider& other = toA ? *e.b : *e.a;
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* rb = self.state_->body; rb && &rb->gameObject() != targets[0])
    targets[1] = &rb->gameObject();
  Collision collision;
  if (!e.trigger)
    collision = {Ref<Collider>(&other), Ref<GameObject>(&other.gameObject()), e.point,
                 toA ? e.normal : -e.normal};
  for (GameObject* target : targets) {
    if (!target) continue;
    // Index loop: a callback may add components (they hear from the next event on).
    for (std::size_t k = 0; k < target->components().size(); ++k) {
      if (!Live(e)) return;
      Component* c = target->components()[k].get();
      if (!c->IsAlive()) continue;
      switch (e.kind) {
        case ContactEvent::Kind::Enter:
          if (e.trigger)
            c->OnTriggerEnter(other);
          else
            c->OnCollisionEnter(collision);
          break;
        case ContactEvent::Kind::Stay:
          c->OnTriggerStay(other);
          break;
        case ContactEvent::Kind::Exit:
          if (e.trigger)
            c->OnTriggerExit(other);
          else
            c->OnCollisionExit(collision);
          break;
      }
    }
  }
}

// O(events × components on the objects involved).
void WorldImpl::Dispatch() {
  if (events_.empty()) return;
  // Callbacks may cast rays or move things but never re-enter the step; still, dispatch from
  // a list of our own so that nothing they do can touch the one being walked.
  dispatching_.swap(events_);
  for (const ContactEvent& e : dispatching_) {
    Deliver(e, true);
    Deliver(e, false);
  }
  dispatching_.clear();
}

}  // namespace engine::physics_internal
