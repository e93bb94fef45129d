// An establishment's upgrade pad. Stepping onto its menu trigger opens the fuel and upgrade
// menu; the menu comes with the upgrade code.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class UpgradationAreaScript : public engine::Component {
 public:
  void UpgradeAndEnergyMenuCall() {}
};

}  // namespace fairground
