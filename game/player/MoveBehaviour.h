// The avatar's walking: turns it towards the joystick direction seen from the camera, feeds the
// animation's speed parameter (idle, walk, run; the animation moves the body) and holds the run
// speed of the park level and the "moving" flag that payments and rewards wait on.
#pragma once

#include <string>

#include "game/core/ContentFields.h"
#include "game/player/GenericBehaviour.h"

namespace fairground {

class MoveBehaviour : public GenericBehaviour {
 public:
  float walkSpeed = 0.15f;
  float runSpeed = 1.0f;
  float levelOneRunSpeed = 0.6f;
  float levelTwoRunSpeed = 0.72f;
  float sprintSpeed = 2.0f;
  float speedDampTime = 0.1f;
  float jumpHeight = 1.5f;
  float jumpIntertialForce = 10;
  std::string jumpButton = "Jump";
  float speed = 0;
  float speedSeeker = 0;
  int jumpBool = 0, groundedBool = 0;
  bool jump = false;
  bool isColliding = false;
  bool playerMoving = false;
  bool isPlayerOnMountain = false, isMountainRed = false;

  MoveBehaviour() { behaviourCode = CodeFor("MoveBehaviour"); }

  // What content sets from player.json "moveBehaviour".
  static ContentFieldList<MoveBehaviour> ContentFields() {
    static constexpr ContentField<MoveBehaviour> kFields[] = {
        {"walkSpeed", &MoveBehaviour::walkSpeed},
        {"runSpeed", &MoveBehaviour::runSpeed},
        {"levelOneRunSpeed", &MoveBehaviour::levelOneRunSpeed},
        {"levelTwoRunSpeed", &MoveBehaviour::levelTwoRunSpeed},
        {"speedDampTime", &MoveBehaviour::speedDampTime}};
    return kFields;
  }

  void Start() override;
  void Update() override;
  void LocalFixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // Run speed for the stored park level: 0.6 at the first, 0.72 at the second; later levels keep
  // what the avatar has.
  void AdjustPlayerRunSpeed();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void MovementManagement(float horizontal, float vertical);
  void Rotating(float horizontal, float vertical);
  void JumpManagement();
  void RemoveVerticalVelocity();
  // No control of the game raises the jump button.
  bool JumpPressed() const { return false; }
};

}  // namespace fairground
