// The park gate's wall pieces: from park level 4 on the level unlocking opens the wall
// decoration sites beside the gate, with the walks that lead to them.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class GateBuildDone : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> wallsbases;  // wall sites and their walks
  int levelNo = 0;  // the stored park level, read on the first frame; nothing else reads it

  void Start() override;
  // Switches on every object of `wallsbases`.
  void ActivateWallBasePath();
};

}  // namespace fairground
