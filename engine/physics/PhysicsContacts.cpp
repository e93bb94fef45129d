// The contact report: after each step the narrowphase manifolds say which collider pairs touch;
// comparing with the previous step's pairs gives enter, stay (triggers) and exit, which go to the
// components on both objects (and on the objects of the bodies the colliders ride on).
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_internal {

namespace {

std::uint64_t PairKey(std::uint32_t lo, std::uint32_t hi) {
  return (std::uint64_t(lo) << 32) | hi;
}

}  // namespace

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

// O(manifolds × 4 points) plus a sort of the pairs found. Trigger pairs count only when the
// shapes really overlap (distance <= 0): a broadphase pair is just two boxes that meet.
void WorldImpl::GatherPairs() {
  found_.clear();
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
      const bool trigger = sa.trigger || sb.trigger;
      const float distance = pt.getDistance();
      if (trigger && distance > 0) continue;
      PairRecord r;
      r.trigger = trigger;
      r.distance = distance;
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

// Merge of two sorted lists: O(old + new pairs).
void WorldImpl::DiffPairs() {
  events_.clear();
  auto event = [this](ContactEvent::Kind kind, const PairRecord& r) {
    events_.push_back({kind, r.trigger, Ref<Collider>(r.a), Ref<Collider>(r.b), r.idA, r.idB,
                       r.point, r.normal});
  };
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      event(ContactEvent::Kind::Exit, pairs_[i++]);
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      event(ContactEvent::Kind::Enter, found_[j++]);
    } else {
      if (found_[j].trigger) event(ContactEvent::Kind::Stay, found_[j]);
      ++i, ++j;
    }
  }
  pairs_.swap(found_);
  // Leaving one zone comes before entering the next; stays come last.
  std::stable_sort(events_.begin(), events_.end(), [](const ContactEvent& x, const ContactEvent& y) {
    return x.kind < y.kind;
  });
}

// Both colliders still exist and are still in the world under the ids the event was made for:
// a collider disabled (or re-enabled) by an earlier callback ends its pairs silently.
bool WorldImpl::Live(const ContactEvent& e) const {
  const Collider* a = e.a.get();
  const Collider* b = e.b.get();
  return a && b && a->state_ && b->state_ && a->state_->id == e.idA && b->state_->id == e.idB;
}

void WorldImpl::Deliver(const ContactEvent& e, bool toA) {
  if (!Live(e)) return;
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
        case ContactEvent::Kind::Stay: c->OnTriggerStay(other); break;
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
