/*
 * Forwards each named operation, probes included, to the detector and answers false when none is
 * set.
 */
#include "game/player/AvatarAnimationEvents.h"

#include "game/player/ObjectsDetector.h"

namespace fairground {

bool AvatarAnimationEvents::CallOperation(std::string_view name, bool probeOnly) {
  return detector && detector->CallOperation(name, probeOnly);
}

}  // namespace fairground
