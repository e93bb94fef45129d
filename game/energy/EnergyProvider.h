// An establishment's fuel tank. The fuel and upgrade menu marks it while the menu is open for it.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class EnergyProvider : public engine::Component {
 public:
  bool upgradeMenuOpen = false;
};

}  // namespace fairground
