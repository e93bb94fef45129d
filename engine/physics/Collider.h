// The shape a scene object takes up in the physics world: solid (bodies rest on it, casts hit it)
// or a trigger (reports what enters, stays in and leaves it). Box, sphere and capsule derive from
// it; a collider on or under an object with a Rigidbody moves with that body.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

namespace physics_internal {
struct ColliderState;
class WorldImpl;
}  // namespace physics_internal

class Rigidbody;
class Collider;

namespace physics_internal {
inline std::uint64_t settingsStamp = 0;
}

// A collider setting: it reads as the plain value, and every assignment counts as a change, so
// the physics world can tell that no collider changed without comparing each of them per step.
template <class T>
class ColliderSetting {
 public:
  ColliderSetting() = default;
  ColliderSetting(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  ColliderSetting(const ColliderSetting&) = default;
  ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
  ColliderSetting& operator=(T value) {
    value_ = std::move(value);
    ++physics_internal::settingsStamp;
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
  const T& get() const { return value_; }

 private:
  T value_{};
};

// A collider's shape at a given world scale: what the physics world builds its shape from.
struct ColliderGeometry {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents;  // box
  float radius = 0;  // sphere, capsule
  float height = 0;  // capsule, end to end (caps included)
  int axis = 1;      // capsule: 0 = X, 1 = Y, 2 = Z
  bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
 public:
  // Settings read and assign like plain fields; the physics world picks up changes at its next
  // step. (Assigning counts as a change, so change a copy and assign it back.)
  ColliderSetting<bool> isTrigger = false;
  // Offset of the shape from the object's origin, in the object's (scaled) space.
  ColliderSetting<Vec3> center;
  // Bullet has one friction coefficient: dynamicFriction is the one used; two touching
  // colliders combine by product, so 0 on either side means no friction.
  ColliderSetting<float> dynamicFriction = 0.6f;
  ColliderSetting<float> staticFriction = 0.6f;
  // Triggers only: the colliders this one reports enter, stay and exit for. Another collider is
  // wanted when its object's layer bit is set in `reportLayers` and, unless `reportTags` is
  // empty, the tag of its object or of the body it rides on is one of `reportTags`. A pair
  // neither side wants is never tested; a pair one side wants reports to that side only. A
  // zone that only cares about the avatar says {"Player"}; a passive one says reportLayers = 0.
  // Read every physics step: a collider that stops being wanted gets its exit then.
  ColliderSetting<std::vector<std::string>> reportTags;
  ColliderSetting<std::uint32_t> reportLayers = ~0u;

  Collider();
  // A copy takes the settings only; it joins the world when it is enabled.
  Collider(const Collider& other);
  ~Collider() override;

  // The body this collider moves with: the nearest enabled Rigidbody on its object or above.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, from the current transform. O(depth of the object).
  Bounds bounds() const;
  // Whether this collider's reports include `other` (always, for a solid collider).
  // O(reportTags), a few string compares.
  bool WantsReportsFor(const Collider& other) const;
  // True while the collider is part of the physics world (enabled on an active object).
  bool isRegistered() const { return state_ != nullptr; }
  // Counts the assignments to the settings of every collider (these and the shapes' sizes).
  static std::uint64_t settingsStamp() { return physics_internal::settingsStamp; }

  virtual ColliderGeometry Geometry(Vec3 lossyScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::WorldImpl;
  std::unique_ptr<physics_internal::ColliderState> state_;
};

}  // namespace engine
