// A tree of the park: cut part by part with the axe for cash, then felled until it regrows.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GameTypes.h"

namespace fairground {

class TreeClass : public engine::Component {
 public:
  TreeType treeType = TreeType::_3stagedTree;
  int partsRemaining = 0;
  std::vector<engine::Ref<engine::GameObject>> treeParts;
};

}  // namespace fairground
