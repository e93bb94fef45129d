// A walker on the navmesh: settings and walk state here, the Detour work in NavMeshSystem.
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {

// Walk state and handles keep their defaults, so the copy cannot act on the original's crowd slot.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_),
      stoppingDistance_(other.stoppingDistance_),
      radius_(other.radius_),
      height_(other.height_),
      quality_(other.quality_) {}

// The crowd holds its own copy of these values; an agent outside it needs no push, since Place
// builds them afresh from the fields.
void NavMeshAgent::PushParameters() {
  if (system_ && crowdIndex_ >= 0) system_->UpdateAgentParameters(*this);
}

void NavMeshAgent::SetSpeed(float v) {
  speed_ = std::max(0.0f, v);
  PushParameters();
}

void NavMeshAgent::SetAcceleration(float a) {
  acceleration_ = std::max(0.0f, a);
  PushParameters();
}

// Needs no push: the system's WriteBack reads this field itself at every step.
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
  angularSpeed_ = std::max(0.0f, degreesPerSecond);
}

void NavMeshAgent::SetStoppingDistance(float metres) { stoppingDistance_ = std::max(0.0f, metres); }

void NavMeshAgent::SetRadius(float metres) {
  // Stays above zero because the crowd's search ranges are multiples of it: 0.5 m gives a
  // neighbour range of 4 m.
  radius_ = std::max(0.01f, metres);
  PushParameters();
}

void NavMeshAgent::SetHeight(float metres) {
  height_ = std::max(0.01f, metres);
  PushParameters();
}

void NavMeshAgent::SetObstacleAvoidanceQuality(ObstacleAvoidanceQuality quality) {
  quality_ = quality;
  PushParameters();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!isActiveAndEnabled() || !system_) {
    Log::Warning("NavMeshAgent on '" + gameObject().name() +
                 "': SetDestination needs an enabled agent on an active object");
    return false;
  }
  return system_->RequestDestination(*this, target);
}

// Takes effect in the next step, when LimitSpeeds caps the speed at zero.
void NavMeshAgent::SetStopped(bool stopped) { stopped_ = stopped; }

void NavMeshAgent::ResetPath() {
  if (system_ && crowdIndex_ >= 0) {
    system_->ResetAgentPath(*this);
    return;
  }
  // Outside the crowd there is no queued search or corridor to drop; clearing hasDestination_
  // keeps Place from resuming the walk.
  hasDestination_ = false;
  pathPending_ = false;
  arrived_ = false;
  remaining_ = 0;
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (!isActiveAndEnabled() || !system_) return false;
  return system_->WarpAgent(*this, position);
}

void NavMeshAgent::OnEnable() {
  system_ = &engine().GetSystem<NavMeshSystem>();
  system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  // The system's destructor nulls system_, hence the check. RemoveAgent leaves hasDestination_ and
  // target_ alone, so enabling again requests a new path to the same target.
  if (system_) system_->RemoveAgent(*this);
}

}  // namespace engine
