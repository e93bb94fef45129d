// The exit trigger at the park gate: a visitor walking through it on its way home leaves the
// park and goes back into the crowd manager's pool; one still on its errand walks on.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class CrowdUpdater : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace fairground
