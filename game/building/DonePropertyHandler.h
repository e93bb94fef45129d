// A built establishment: the ride, stand, cart or bistro that stands on a paid build site. It
// earns takings by the second and lays them out as cash bricks on its pile.
#pragma once

#include "engine/core/Component.h"
#include "game/core/GameTypes.h"

namespace fairground {

class DonePropertyHandler : public engine::Component {
 public:
  PropertyType propertyType = PropertyType::JoystickArcade;
  float cashProduced = 0;
  bool stopGeneCash = false;
};

}  // namespace fairground
