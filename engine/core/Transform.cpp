// World values are composed from the parent chain each time they are asked for: the chains in
// the park are a few levels deep, and nothing has to be kept in step on every local change
// beyond a change stamp.
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

bool Transform::ChangedSince(Stamp since) const {
  for (const GameObject* o = owner_; o; o = o->parent())
    if (o->transform().changed_ > since) return true;
  return false;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return position() + rotation() * Scale(lossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().Inverse() * (world - position());
  auto safe = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::SetPosition(Vec3 p) {
  const Transform* par = parent();
  Assign(localPosition_, par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  const Transform* par = parent();
  Assign(localRotation_, (par ? par->rotation().Inverse() * q : q).Normalized());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 d = worldPoint - position();
  if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, up));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

}  // namespace engine
