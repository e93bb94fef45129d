// Keeps a build site locked while trees stand on it, and releases it once they are cut.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class TreeClass;

class TreeExistenceChecker : public engine::Component {
 public:
  bool checkTreeNow = false;
  bool treeExists = false;
  bool once = false;
  std::vector<engine::Ref<TreeClass>> treesPresent;
};

}  // namespace fairground
