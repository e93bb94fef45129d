// One entry of the HUD task list: create, upgrade, or refuel an establishment.
#pragma once

#include <string>

namespace fairground {

struct Notifications {
  int id = 0;        // 1 create, 2 upgrade, 3 out of fuel or power
  std::string data;  // the establishment's name
  int upgradeLevel = 0;
  bool isEmpty = false;
};

}  // namespace fairground
