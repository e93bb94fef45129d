/*
 * Gives behaviours their code and caches what they share: the manager on the same object and the
 * id of the Speed parameter.
 */
#include "game/player/GenericBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/player/BasicBehaviour.h"

namespace fairground {

int GenericBehaviour::CodeFor(std::string_view behaviourName) {
  return engine::AnimatorParameterId(behaviourName);
}

void GenericBehaviour::Awake() {
  behaviourManager = gameObject().GetComponent<BasicBehaviour>();
  speedFloat = engine::Animator::ParameterId("Speed");
  canSprint = true;
}

}  // namespace fairground
