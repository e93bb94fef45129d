// A simulated body: its object (and the solid colliders on it and below it) falls, is pushed and
// pushes, or is moved kinematically by code. The avatar walks through one by its root motion.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RootMotion.h"

namespace engine {

namespace physics_internal {
struct BodyState;
class WorldImpl;
}  // namespace physics_internal

// World axes a body may not move along or turn about.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return RigidbodyConstraints(~std::uint32_t(a) & std::uint32_t(RigidbodyConstraints::FreezeAll));
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
  return a = a | b;
}
// True when every flag of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) == flags;
}

enum class ForceMode {
  Force,           // newtons, over the next physics step (mass matters)
  Acceleration,    // m/s², over the next physics step (mass ignored)
  Impulse,         // N·s, at once (mass matters)
  VelocityChange,  // m/s, at once (mass ignored)
};

class Rigidbody final : public Component, public RootMotionReceiver {
 public:
  // Settings are plain fields; the physics world picks up changes at its next step.
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = 0.0f;  // linear: the velocity loses drag·dt of itself per second
  float angularDrag = 0.05f;

  Rigidbody();
  // A copy takes the settings only and starts at rest.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // World-space velocity in m/s (for a kinematic body, that of its last move). Setting it
  // zeroes the components on frozen position axes (Bullet's axis locks only mask forces and
  // contacts) and wakes the body.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about world axes; frozen rotation axes are zeroed the same way.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 angularVelocity);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: reach this pose at the next physics step, pushing dynamic bodies on the
  // way; the transform follows after that step. Dynamic bodies are placed there at that step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  // The body's pose in the physics world (the transform's while it is not in the world).
  Vec3 position() const;
  Quat rotation() const;

  bool IsSleeping() const;
  void WakeUp();

  // Sets the horizontal velocity (x, z) to the animation's and keeps the vertical one, so
  // gravity still acts. A kinematic body is moved by velocity·dt instead.
  void ApplyRootMotion(Vec3 velocity, float dt) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::WorldImpl;
  Vec3 Masked(Vec3 v, bool rotation) const;

  std::unique_ptr<physics_internal::BodyState> state_;
  // Velocities set while the body is out of the world; used when it joins.
  Vec3 pendingVelocity_;
  Vec3 pendingAngularVelocity_;
};

}  // namespace engine
