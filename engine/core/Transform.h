// Position, rotation and scale of a scene object, local to its parent; world values are derived
// through the parent chain on demand.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) { MarkChanged(); }

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
  void SetLocalRotation(Quat q) { Assign(localRotation_, q.Normalized()); }
  void SetLocalEulerAngles(Vec3 deg) { Assign(localRotation_, Quat::Euler(deg)); }
  void SetLocalScale(Vec3 s) { Assign(localScale_, s); }

  // Change stamps let a follower (the physics world) skip the pose arithmetic for objects that
  // stood still: every change of a local value, or of the parent, takes a fresh stamp from one
  // counter. Writing the value a transform already has is no change. Scenes run on one thread.
  using Stamp = std::uint64_t;
  // The newest stamp handed out: a follower that has just read a pose keeps it.
  static Stamp lastStamp() { return stampCounter_; }
  // Whether this transform or any of its ancestors changed after `since`. O(depth), no math.
  bool ChangedSince(Stamp since) const;
  // For changes the transform cannot see itself: a new parent.
  void MarkChanged() { changed_ = ++stampCounter_; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  // Scale as seen in the world (product of the chain; rotations are not taken into account).
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  void SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(Vec3 deg) { SetLocalRotation(localRotation_ * Quat::Euler(deg)); }
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());
  // Moves and turns the object about a world axis through `point`.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);

 private:
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    MarkChanged();
  }

  static inline Stamp stampCounter_ = 0;
  GameObject* owner_;
  Stamp changed_ = 0;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
