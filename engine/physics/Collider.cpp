// Colliders join the physics world while enabled on an active object; all Bullet work is the
// world's, the component only holds its settings and its slot.
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using physics_internal::WorldPose;

// Defined here because destroying the unique_ptr member needs the full ColliderState type, which
// the header only declares.
Collider::Collider() = default;

// state_ is left out and starts null. A setting added to the class must be listed here too, or
// copies get its default.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      dynamicFriction(other.dynamicFriction),
      staticFriction(other.staticFriction),
      reportTags(other.reportTags),
      reportLayers(other.reportLayers) {}

Collider::~Collider() {
  // Bodies hold raw pointers to their colliders, so one that still has a slot must leave the world
  // before its memory goes.
  if (state_ && state_->world) state_->world->RemoveCollider(*this);
}

void Collider::OnEnable() { engine().GetSystem<PhysicsWorld>().impl_->EnableCollider(*this); }

void Collider::OnDisable() {
  if (state_) state_->world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The stored body may be null, meaning none. Without a settled slot, the parents are searched
  // from the object itself upwards.
  if (state_ && !state_->pending) return state_->body;
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
  return nullptr;
}

bool Collider::WantsReportsFor(const Collider& other) const {
  if (!isTrigger) return true;
  const GameObject& object = other.gameObject();
  const int layer = object.layer();
  // The range test comes first because shifting by a negative count or by 32 and more is
  // undefined. A mask of 4 accepts layer 2 alone.
  if (layer < 0 || layer > 31 || !((reportLayers >> layer) & 1u)) return false;
  const std::vector<std::string>& tags = reportTags;
  if (tags.empty()) return true;
  const Rigidbody* body = other.attachedRigidbody();
  // Null when the body sits on the collider's own object, whose tag is compared anyway.
  const GameObject* rider = body && &body->gameObject() != &object ? &body->gameObject() : nullptr;
  for (const std::string& tag : tags)
    if (object.CompareTag(tag) || (rider && rider->CompareTag(tag))) return true;
  return false;
}

Bounds Collider::bounds() const {
  const physics_internal::Pose pose = WorldPose(transform());
  const ColliderGeometry g = Geometry(pose.scale);
  const Quat& q = pose.rotation;
  const Vec3 c = pose.position + q * Scale(pose.scale, center);
  auto abs = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  const Vec3 axes[3] = {abs(q * Vec3::Right()), abs(q * Vec3::Up()), abs(q * Vec3::Forward())};
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      // A box with half extents (2, 1, 1) turned 90 degrees about Y has its right axis along Z,
      // giving (1, 1, 2).
      return {c, axes[0] * g.halfExtents.x + axes[1] * g.halfExtents.y + axes[2] * g.halfExtents.z};
    case ColliderGeometry::Kind::Sphere:
      return {c, Vec3::One() * g.radius};
    case ColliderGeometry::Kind::Capsule: {
      // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5, so an
      // upright capsule reaches (0.5, 1, 0.5).
      const float halfSegment = std::fmax(g.height * 0.5f - g.radius, 0.0f);
      return {c, axes[g.axis] * halfSegment + Vec3::One() * g.radius};
    }
  }
  return {c, {}};
}

}  // namespace engine
