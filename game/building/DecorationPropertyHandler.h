// A decoration's build site (lamps, pots, benches, walls, the gate). The player pays into it
// like a build site; its economics and decorations come with the decoration code.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class DecorationPropertyHandler : public engine::Component {
 public:
  float buildCost = 0;
  float buildCostTemp = 0;
  void CheckBuildStatus() {}
};

}  // namespace fairground
