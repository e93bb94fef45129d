/*
 * Each LateUpdate copies the hand target's rotation onto the spine bone.
 */
#include "game/player/IKControl.h"

namespace fairground {

void IKControl::LateUpdate() {
  if (!rightHandObj || !spineBone) return;
  spineBone->transform().SetRotation(rightHandObj->transform().rotation());
}

}  // namespace fairground
