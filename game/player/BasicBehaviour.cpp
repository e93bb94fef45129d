/*
 * Copies the joystick axes into h and v each frame, passes them to the animator with the ground
 * test, and in the physics and late steps calls the behaviours in charge. Subscribed behaviours
 * are picked by matching currentBehaviour; overriding ones sit in a second list that takes
 * precedence while no temporary lock is held. When no subscribed behaviour runs and none
 * overrides, the physics step turns gravity on and continues the turn towards lastDirection.
 */
#include "game/player/BasicBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/GenericBehaviour.h"
#include "game/player/VariableJoystick.h"

namespace fairground {

void BasicBehaviour::Awake() {
  stopPlayer = false;
  // Both lists start empty here, so a behaviour must subscribe after this Awake or its entry is
  // lost.
  behaviours.clear();
  overridingBehaviours.clear();
  anim = gameObject().GetComponent<engine::Animator>();
  rBody = gameObject().GetComponent<engine::Rigidbody>();
  if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>())
    colExtents = capsule->bounds().extents;
  hFloat = engine::Animator::ParameterId("H");
  vFloat = engine::Animator::ParameterId("V");
  groundedBool = engine::Animator::ParameterId("Grounded");
}

engine::Vec2 BasicBehaviour::JoystickAxes() const {
  if (!variableJoyStick) return {};
  return {variableJoyStick->Horizontal(), variableJoyStick->Vertical()};
}

void BasicBehaviour::Update() {
  if (stopPlayer) {
    // Zero axes also make IsMoving false; the behaviours still get their physics steps while the
    // player is stopped.
    h = v = 0;
  } else {
    engine::Vec2 axes = JoystickAxes();
    h = axes.x;
    v = axes.y;
  }
  const float dt = engine().clock().deltaTime();
  if (anim) {
    anim->SetFloat(hFloat, h, 5.0f, 5 * dt);
    anim->SetFloat(vFloat, v, 5.0f, 5 * dt);
  }
  // No control of the game raises the sprint button.
  sprint = false;
  if (anim) anim->SetBool(groundedBool, IsGrounded());
}

bool BasicBehaviour::IsGrounded() const {
  const float r = colExtents.x;
  if (r <= 0) return false;
  auto& physics = engine().GetSystem<engine::PhysicsWorld>();
  const engine::Vec3 feet = transform().position();
  // The sphere's lowest point sweeps the centre line from r above the feet to 0.2 below them;
  // a ray along that line answers for an avatar standing on something (~1 us). A sweep that
  // ends inside the ground runs Bullet's penetration solver (~30 us), so the sphere only goes
  // out when nothing is under the centre: over an edge, or in the air, where it meets nothing.
  if (physics.Raycast(feet + engine::Vec3::Up() * r, engine::Vec3::Down(), r + 0.2f,
                      engine::QueryTriggers::Ignore, ~0u, &gameObject()))
    return true;
  // With r = 0.3 the sphere's centre goes from 0.6 above the feet down 0.5 to 0.1, so its lowest
  // point goes from 0.3 above to 0.2 below. Starting at 2r keeps the sphere clear of the floor at
  // first.
  return physics
      .SphereCast(feet + engine::Vec3::Up() * (2 * r), r, engine::Vec3::Down(), r + 0.2f,
                  engine::QueryTriggers::Ignore, ~0u, &gameObject())
      .has_value();
}

// One refusal is enough, even from a subscribed behaviour that is disabled or not current.
bool BasicBehaviour::CanSprint() const {
  for (const auto& b : behaviours)
    if (b && !b->AllowSprint()) return false;
  for (const auto& b : overridingBehaviours)
    if (b && !b->AllowSprint()) return false;
  return true;
}

bool BasicBehaviour::IsSprinting() const { return sprint && IsMoving() && CanSprint(); }

void BasicBehaviour::FixedUpdate() {
  bool anyRan = false;
  // A lock puts the subscribed behaviours back in charge even while others override.
  if (behaviourLocked != 0 || overridingBehaviours.empty()) {
    for (const auto& b : behaviours) {
      if (b && b->isActiveAndEnabled() && currentBehaviour == b->GetBehaviourCode()) {
        anyRan = true;
        b->LocalFixedUpdate();
      }
    }
  } else {
    for (const auto& b : overridingBehaviours)
      if (b) b->LocalFixedUpdate();
  }
  // anyRan stays false on the override path too, so the second test keeps gravity and turning out
  // of the overriders' hands.
  if (!anyRan && overridingBehaviours.empty()) {
    if (rBody) rBody->useGravity = true;
    Repositioning();
  }
}

// Same choice as in FixedUpdate, but without a fallback when nothing matches.
void BasicBehaviour::LateUpdate() {
  if (behaviourLocked != 0 || overridingBehaviours.empty()) {
    for (const auto& b : behaviours)
      if (b && b->isActiveAndEnabled() && currentBehaviour == b->GetBehaviourCode())
        b->LocalLateUpdate();
  } else {
    for (const auto& b : overridingBehaviours)
      if (b) b->LocalLateUpdate();
  }
}

// Duplicates are not filtered: a behaviour subscribed twice would be called twice per step.
void BasicBehaviour::SubscribeBehaviour(GenericBehaviour& behaviour) {
  behaviours.emplace_back(&behaviour);
}

void BasicBehaviour::RegisterDefaultBehaviour(int behaviourCode) {
  defaultBehaviour = behaviourCode;
  currentBehaviour = behaviourCode;
}

void BasicBehaviour::RegisterBehaviour(int behaviourCode) {
  // The first to register wins. With default 1, registering 2 makes 2 current, registering 3 then
  // does nothing, and unregistering 2 returns to 1; the 3 is not queued.
  if (currentBehaviour == defaultBehaviour) currentBehaviour = behaviourCode;
}

void BasicBehaviour::UnregisterBehaviour(int behaviourCode) {
  if (currentBehaviour == behaviourCode) currentBehaviour = defaultBehaviour;
}

bool BasicBehaviour::OverrideWithBehaviour(GenericBehaviour& behaviour) {
  if (IsOverriding(&behaviour)) return false;
  // Only the first override notifies the current behaviour; later ones join a list that already
  // displaces it.
  if (overridingBehaviours.empty()) {
    for (const auto& b : behaviours)
      if (b && b->isActiveAndEnabled() && currentBehaviour == b->GetBehaviourCode())
        b->OnOverride();
  }
  overridingBehaviours.emplace_back(&behaviour);
  return true;
}

bool BasicBehaviour::RevokeOverridingBehaviour(GenericBehaviour& behaviour) {
  auto it = std::find_if(overridingBehaviours.begin(), overridingBehaviours.end(),
                         [&](const auto& b) { return b.get() == &behaviour; });
  if (it == overridingBehaviours.end()) return false;
  // Once the list is empty the current behaviour resumes at the next step, with no callback to
  // tell it.
  overridingBehaviours.erase(it);
  return true;
}

bool BasicBehaviour::IsOverriding(const GenericBehaviour* behaviour) const {
  if (!behaviour) return !overridingBehaviours.empty();
  return std::any_of(overridingBehaviours.begin(), overridingBehaviours.end(),
                     [&](const auto& b) { return b.get() == behaviour; });
}

bool BasicBehaviour::GetTempLockStatus(int behaviourCode) const {
  // Under lock 5, code 5 gets false and code 7 gets true; the default 0 asks whether there is a
  // lock at all.
  return behaviourLocked != 0 && behaviourLocked != behaviourCode;
}

void BasicBehaviour::LockTempBehaviour(int behaviourCode) {
  // 0 means unlocked, and a held lock is not replaced until UnlockTempBehaviour is called with the
  // holder's code.
  if (behaviourLocked == 0) behaviourLocked = behaviourCode;
}

void BasicBehaviour::UnlockTempBehaviour(int behaviourCode) {
  if (behaviourLocked == behaviourCode) behaviourLocked = 0;
}

void BasicBehaviour::Repositioning() {
  if (!rBody) return;
  engine::Vec3 dir = lastDirection;
  if (dir == engine::Vec3{}) return;
  dir.y = 0;
  // A purely vertical direction has no heading left once y is dropped, so there is nothing to turn
  // to.
  if (dir.SqrLength() < 1e-12f) return;
  engine::Quat target = engine::Quat::LookRotation(dir);
  // Covers a fixed share of the remaining angle per call: at 0.06 a gap of 90 degrees becomes
  // 84.6, then about 79.5.
  rBody->MoveRotation(engine::Quat::Slerp(rBody->rotation(), target, turnSmoothing));
}

}  // namespace fairground
