// A walker on the navmesh (a visitor, a worker): give it a destination and the crowd walks its
// object there round obstacles and other walkers, turning it to face where it goes. Enabling it
// puts it in the crowd where its object stands; disabling it (or deactivating the object) takes
// it out, so queueing and riding visitors cost nothing, and it picks up its walk again when
// re-enabled. While enabled the crowd owns the object's position: move it with Warp().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"

namespace engine {

class NavMeshSystem;

enum class ObstacleAvoidanceQuality { None, Low, Medium, Good, High };

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent() = default;
  // Copies the settings only; the copy joins the crowd on its own when enabled.
  NavMeshAgent(const NavMeshAgent& other);

  // --- settings ---
  float speed() const { return speed_; }  // m/s
  void SetSpeed(float metresPerSecond);
  float acceleration() const { return acceleration_; }  // m/s²
  void SetAcceleration(float metresPerSecondSquared);
  float angularSpeed() const { return angularSpeed_; }  // degrees/s of turning
  void SetAngularSpeed(float degreesPerSecond);
  // It stops this far (along the path) from the destination.
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float metres);
  // Used for avoidance between agents; the mesh keeps the bake's radius off walls.
  float radius() const { return radius_; }
  void SetRadius(float metres);
  float height() const { return height_; }
  void SetHeight(float metres);
  // None: no steering round other agents (the cheapest; the crowd still pushes overlapping
  // agents apart). Low to High sample more velocities per frame, costing more.
  ObstacleAvoidanceQuality obstacleAvoidanceQuality() const { return quality_; }
  void SetObstacleAvoidanceQuality(ObstacleAvoidanceQuality quality);

  // --- walking ---
  // Walks to the mesh point nearest `target` (searched up to 10 m round it). False when no
  // mesh point is near enough, the agent is not on the mesh (pathStatus Invalid, it stands), or
  // the point lies on a part of the mesh it cannot reach (pathStatus Partial: it walks as near
  // as it can). The path is planned in the navigation step; pathPending() until then.
  bool SetDestination(Vec3 target);
  // Where it is walking to, on the mesh (the nearest reachable point for a partial path).
  Vec3 destination() const { return destination_; }
  bool pathPending() const { return pathPending_; }
  NavPathStatus pathStatus() const { return status_; }
  // Nothing left to walk: no destination, or within stoppingDistance of it (or of the end of a
  // partial path), with no path pending.
  bool hasArrived() const { return !pathPending_ && (!hasDestination_ || arrived_); }
  // Along the path's next corners, then straight on to the destination (so an underestimate on
  // a winding path); a straight-line estimate while the path is pending.
  float remainingDistance() const { return remaining_; }
  Vec3 velocity() const { return velocity_; }
  // Holds still (braking) without forgetting the path; false walks on.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  // Forgets the destination and brakes.
  void ResetPath();
  // Moves the agent (and its object) to the mesh point nearest `position` and forgets its path.
  // False when it is not enabled or no mesh is near.
  bool Warp(Vec3 position);
  // Enabled and placed on the mesh (in the crowd).
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;
  void PushParameters();

  // Settings (copied).
  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 360.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  ObstacleAvoidanceQuality quality_ = ObstacleAvoidanceQuality::Medium;

  // Walk state, kept while disabled so the walk resumes; written by the system.
  bool hasDestination_ = false;
  bool pathPending_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  NavPathStatus status_ = NavPathStatus::Complete;
  Vec3 target_{};       // as asked
  Vec3 destination_{};  // on the mesh
  Vec3 velocity_{};
  float remaining_ = 0;

  // Runtime handles (never copied).
  NavMeshSystem* system_ = nullptr;
  int crowdIndex_ = -1;
};

}  // namespace engine
