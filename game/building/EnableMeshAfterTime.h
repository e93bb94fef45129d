// Keeps its object's mesh hidden for the first second after each activation (a lamp's light
// comes on a moment after the lamp appears).
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class EnableMeshAfterTime : public engine::Component {
 public:
  static constexpr float kHiddenFor = 1;

  void OnEnable() override;

 private:
  engine::Routine ShowMeshLater();
};

}  // namespace fairground
