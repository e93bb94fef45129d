// The avatar's behaviour manager: reads the on-screen joystick every frame, feeds the animation
// controller, keeps track of the ground under the avatar and hands each physics step to the one
// active movement behaviour. It never moves the body itself: the walk comes from root motion.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/ContentFields.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace fairground {

class GenericBehaviour;
class VariableJoystick;

class BasicBehaviour : public engine::Component {
 public:
  engine::Ref<VariableJoystick> variableJoyStick;
  engine::Ref<engine::GameObject> playerCamera;
  float turnSmoothing = 0.06f;
  float h = 0, v = 0;
  int currentBehaviour = 0, defaultBehaviour = 0;
  int behaviourLocked = 0;
  engine::Vec3 lastDirection;
  engine::Ref<engine::Animator> anim;
  int hFloat = 0, vFloat = 0, groundedBool = 0;
  bool sprint = false;
  std::string sprintButton = "Sprint";
  std::vector<engine::Ref<GenericBehaviour>> behaviours, overridingBehaviours;
  engine::Ref<engine::Rigidbody> rBody;
  engine::Vec3 colExtents;
  bool stopPlayer = false;

  // What content sets from player.json "basicBehaviour".
  static ContentFieldList<BasicBehaviour> ContentFields() {
    static constexpr ContentField<BasicBehaviour> kFields[] = {
        {"turnSmoothing", &BasicBehaviour::turnSmoothing}};
    return kFields;
  }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void MovePlayerAgain() { stopPlayer = false; }
  // Something under the feet: a sphere of the collider's radius swept from 2r above the feet to
  // 0.2 below them hits anything but the avatar's own colliders. Asked every frame and every
  // physics step. Cost: one ray (~1 us) while standing on something; the sweep (~30 us if it
  // ends in contact) only when nothing is under the avatar's centre.
  bool IsGrounded() const;
  bool IsMoving() const { return h != 0 || v != 0; }
  bool IsHorizontalMoving() const { return h != 0; }
  bool IsSprinting() const;
  bool CanSprint() const;

  void SubscribeBehaviour(GenericBehaviour& behaviour);
  void RegisterDefaultBehaviour(int behaviourCode);
  void RegisterBehaviour(int behaviourCode);
  void UnregisterBehaviour(int behaviourCode);
  bool OverrideWithBehaviour(GenericBehaviour& behaviour);
  bool RevokeOverridingBehaviour(GenericBehaviour& behaviour);
  // With no argument: whether any behaviour overrides.
  bool IsOverriding(const GenericBehaviour* behaviour = nullptr) const;
  bool IsCurrentBehaviour(int behaviourCode) const { return currentBehaviour == behaviourCode; }
  // Locked by another behaviour than `behaviourCode`.
  bool GetTempLockStatus(int behaviourCode = 0) const;
  void LockTempBehaviour(int behaviourCode);
  void UnlockTempBehaviour(int behaviourCode);
  engine::Vec3 GetLastDirection() const { return lastDirection; }
  void SetLastDirection(engine::Vec3 direction) { lastDirection = direction; }
  // Finishes turning towards the last movement direction.
  void Repositioning();

  // The joystick's axes, or nothing without a joystick.
  engine::Vec2 JoystickAxes() const;
};

}  // namespace fairground
