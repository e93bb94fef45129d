// The physics system: the Bullet world behind colliders and bodies. Each fixed step it pushes
// moved transforms in, steps once, writes bodies back to their transforms and reports trigger
// overlaps and solid contacts to the components on both objects. Ray, sphere and overlap
// queries answer from the world as of the last step (plus colliders enabled since).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Engine;
class GameObject;

namespace physics_internal {
class WorldImpl;
}

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point;          // world-space point on the collider's surface
  Vec3 normal;         // surface normal there, unit length
  float distance = 0;  // along the cast from its origin (how far the sphere travelled)
};

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Physics;
  static constexpr float kMaxQueryDistance = 100000.0f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);

  // One fixed step of `dt` seconds (no substeps: the engine already runs fixed steps).
  void Step(float dt) override;
  // Pushes moved transforms into the world without stepping, for queries that must see a
  // move made since the last step. O(colliders + bodies).
  void SyncTransforms();

  // Nearest hit along the ray. Triggers only with QueryTriggers::Collide; colliders on objects
  // whose layer bit is clear in `layerMask` are skipped, and so are `ignore` and its
  // descendants. A ray that starts inside a collider may report it at distance 0.
  // O(log n + colliders along the ray), ≈ 1 µs on the park.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    QueryTriggers triggers = QueryTriggers::Ignore,
                                    std::uint32_t layerMask = ~0u,
                                    const GameObject* ignore = nullptr);
  // First collider a sphere meets when swept along the direction (same filters as Raycast).
  // Cost: under 1 µs through open air; a sweep that ends inside a collider runs Bullet's
  // penetration-depth solver, ≈ 30 µs, so per-frame probes stop short of contact (or ray first).
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       QueryTriggers triggers = QueryTriggers::Ignore,
                                       std::uint32_t layerMask = ~0u,
                                       const GameObject* ignore = nullptr);
  // Every collider that overlaps the sphere, each once.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       QueryTriggers triggers = QueryTriggers::Ignore,
                                       std::uint32_t layerMask = ~0u,
                                       const GameObject* ignore = nullptr);

  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  // Overlap tests the last step ran for collider pairs with a trigger in them (pairs whose boxes
  // meet and that one side wants reports of): what the triggers cost per step.
  std::size_t triggerTestsLastStep() const;
  // Steps so far that found nothing changed and every body at rest: they reported the overlaps
  // of the step before (a stay for each trigger pair) without running Bullet.
  std::size_t restingSteps() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<physics_internal::WorldImpl> impl_;
};

}  // namespace engine
