/*
 * Runs the avatar's walking as the default behaviour of BasicBehaviour. Start registers it and
 * picks the run speed; after that LocalFixedUpdate turns the body towards the stick, works out the
 * speed and carries out a jump, while Update takes jump requests and derives playerMoving from the
 * last speed. The animator's jump flag links the steps: JumpManagement sets it, and
 * MovementManagement then leaves upward velocity alone.
 */
#include "game/player/MoveBehaviour.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Preferences.h"
#include "game/core/ConstantsManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/player/BasicBehaviour.h"
#include "game/player/JoystickMapping.h"

namespace fairground {

void MoveBehaviour::Start() {
  jumpBool = engine::Animator::ParameterId("Jump");
  groundedBool = engine::Animator::ParameterId("Grounded");
  if (!behaviourManager) return;
  if (behaviourManager->anim) behaviourManager->anim->SetBool(groundedBool, true);
  behaviourManager->SubscribeBehaviour(*this);
  behaviourManager->RegisterDefaultBehaviour(behaviourCode);
  AdjustPlayerRunSpeed();
}

void MoveBehaviour::AdjustPlayerRunSpeed() {
  auto* constants = ConstantsManager::Instance();
  const std::string key = constants ? constants->levelNumber : std::string(prefs::kLevelNumber);
  const int level = engine().prefs().GetInt(key);
  if (level == 0)
    runSpeed = levelOneRunSpeed;
  else if (level == 1)
    runSpeed = levelTwoRunSpeed;
  // The clamp in MovementManagement can lower speedSeeker to a new run speed but not raise it, so
  // a change from 0.6 to 0.72 takes effect only through this line.
  speedSeeker = runSpeed;
}

void MoveBehaviour::Update() {
  if (behaviourManager && !jump && JumpPressed() &&
      behaviourManager->IsCurrentBehaviour(behaviourCode) && !behaviourManager->IsOverriding())
    jump = true;
  // With a run speed of 0.6 the stick must be pushed past about two thirds (0.4 / 0.6) before the
  // avatar counts as moving.
  playerMoving = speed > 0.4f;
}

void MoveBehaviour::LocalFixedUpdate() {
  if (!behaviourManager) return;
  MovementManagement(behaviourManager->h, behaviourManager->v);
  JumpManagement();
}

void MoveBehaviour::RemoveVerticalVelocity() {
  engine::Rigidbody* body = behaviourManager->rBody.get();
  if (!body) return;
  engine::Vec3 vel = body->velocity();
  vel.y = 0;
  body->SetVelocity(vel);
}

void MoveBehaviour::MovementManagement(float horizontal, float vertical) {
  BasicBehaviour& m = *behaviourManager;
  engine::Animator* anim = m.anim.get();
  if (engine::Rigidbody* body = m.rBody.get()) {
    // When airborne without a jump, as after running off a rise, upward speed is dropped so that
    // the avatar is not launched.
    if (m.IsGrounded())
      body->useGravity = true;
    else if (anim && !anim->GetBool(jumpBool) && body->velocity().y > 0)
      RemoveVerticalVelocity();
  }
  Rotating(horizontal, vertical);

  engine::Vec2 dir{horizontal, vertical};
  // A diagonal push is no faster than a straight one.
  speed = std::min(dir.Length(), 1.0f);
  speedSeeker = engine::Clamp(speedSeeker, walkSpeed, runSpeed);
  speed *= speedSeeker;
  if (m.IsSprinting()) speed = sprintSpeed;
  if (anim) anim->SetFloat(speedFloat, speed, speedDampTime, engine().clock().deltaTime());
}

void MoveBehaviour::Rotating(float horizontal, float vertical) {
  BasicBehaviour& m = *behaviourManager;
  const engine::Vec3 target = JoystickDirection(m.playerCamera.get(), {horizontal, vertical});

  if (m.IsMoving() && target.SqrLength() > 0 && m.rBody) {
    engine::Quat goal = engine::Quat::LookRotation(target);
    // Each physics step turns by the turnSmoothing fraction of the remaining angle, so the turn
    // slows as it nears the goal.
    m.rBody->MoveRotation(engine::Quat::Slerp(m.rBody->rotation(), goal, m.turnSmoothing));
    m.SetLastDirection(target);
  }
  if (!(std::fabs(horizontal) > 0.9f || std::fabs(vertical) > 0.9f)) m.Repositioning();
}

void MoveBehaviour::JumpManagement() {
  BasicBehaviour& m = *behaviourManager;
  engine::Animator* anim = m.anim.get();
  engine::Rigidbody* body = m.rBody.get();
  if (!anim || !body) return;
  auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>();
  const engine::Vec3 gravity = engine().GetSystem<engine::PhysicsWorld>().gravity();

  if (jump && !anim->GetBool(jumpBool) && m.IsGrounded()) {
    m.LockTempBehaviour(behaviourCode);
    anim->SetBool(jumpBool, true);
    // Only a jump made while moving gets the impulse and the loss of friction.
    if (anim->GetFloat(speedFloat) > 0.1f) {
      if (capsule) capsule->dynamicFriction = capsule->staticFriction = 0;
      RemoveVerticalVelocity();
      // The take-off speed that rises to jumpHeight is sqrt(2gh): with gravity 9.81 and height
      // 1.5, about 5.4.
      float up = std::sqrt(2 * std::fabs(gravity.y) * jumpHeight);
      body->AddForce(engine::Vec3::Up() * up, engine::ForceMode::VelocityChange);
    }
  } else if (anim->GetBool(jumpBool)) {
    if (!m.IsGrounded() && !isColliding && m.GetTempLockStatus()) {
      body->AddForce(transform().forward() * jumpIntertialForce * gravity.Length() * sprintSpeed,
                     engine::ForceMode::Acceleration);
    }
    // Falling is required as well as ground contact, because the ground check can still be true
    // just after take-off and would end the jump at once.
    if (body->velocity().y < 0 && m.IsGrounded()) {
      anim->SetBool(groundedBool, true);
      if (capsule) capsule->dynamicFriction = capsule->staticFriction = 0.6f;
      jump = false;
      anim->SetBool(jumpBool, false);
      m.UnlockTempBehaviour(behaviourCode);
    }
  }
}

void MoveBehaviour::OnCollisionEnter(const engine::Collision&) { isColliding = true; }

void MoveBehaviour::OnCollisionExit(const engine::Collision&) { isColliding = false; }

bool MoveBehaviour::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<MoveBehaviour> ops[] = {
      {"AdjustPlayerRunSpeed", &MoveBehaviour::AdjustPlayerRunSpeed}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
