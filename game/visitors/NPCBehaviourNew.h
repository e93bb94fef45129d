// A visitor: what it knows of its current errand (its establishment, its queue place, whether it
// is on an errand at all), and its walk home when the errand is done. It walks on the navmesh
// with its agent; standing, queueing and riding it is out of the crowd.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace fairground {

class NPCBehaviourNew : public engine::Component {
 public:
  // The visitor's animation parameters.
  static constexpr int kWalk = engine::Animator::ParameterId("walk");
  static constexpr int kIdle = engine::Animator::ParameterId("idle");
  static constexpr int kSitIdle = engine::Animator::ParameterId("sitIdle");
  static constexpr int kJoystick = engine::Animator::ParameterId("joystick");
  static constexpr int kRoundRocket = engine::Animator::ParameterId("roundrocket");
  // A visitor with no way to its place for this long (no path, or stopped short of it out of the
  // crowd) gives the place up and goes home; one that has a way, however slowly it walks, is
  // waited for.
  static constexpr float kGiveUpAfterSeconds = 90;
  static constexpr int kHomeRefreshes = 5;
  static constexpr float kReaimDistance = 0.3f;

  engine::Vec3 startPos;  // its first spawn point: its way home for the rest of its life
  bool inWorkMode = true;
  engine::Ref<engine::Animator> characterAnimator;
  engine::Vec3 destinationPoint;
  engine::Ref<engine::GameObject> destinationGameObject;
  engine::Ref<engine::GameObject> innerDestinationObject;
  int rideNumber = 0;
  int triggerCount = 0;
  bool isMovedTowardsInnerPoints = false;
  engine::Ref<engine::GameObject> rideGameObject;
  int animationCounter = 0;

  void OnEnable() override;

  // The errand is done: walk home, re-aimed once a second five times.
  void MoveBack();
  engine::Routine RestartAnimation();

  engine::NavMeshAgent* Agent() const;
  // In the crowd (walking) or out of it (standing, queueing, riding). Its trigger capsule goes
  // with its agent: only a walker can arrive anywhere, so a visitor that stands costs the
  // physics nothing either.
  void SetInCrowd(bool walking);
  // Enables the agent, walks to `where` and raises "walk".
  void WalkTo(engine::Vec3 where);
  // Raises "idle" and takes the visitor out of the crowd.
  void StandStill();
  void SetTrigger(int id);
  void SetBool(int id, bool value);
  // Seconds in a row the visitor has had no way to where it walks (0 while it has one).
  float secondsWithoutAWay() const { return noWaySeconds_; }

 private:
  // Once a second: a visitor that can never get where it walks stops blocking the park.
  engine::Routine WatchTheWayCo();
  bool HasNoWay() const;
  // On an errand whose queue place is still reserved for it and not yet reached.
  bool PlaceWaitsForIt() const;
  void ReaimAtMovedPlace();

  bool startRecorded_ = false;
  float noWaySeconds_ = 0;
};

}  // namespace fairground
