// At an inner place of a walk-in establishment: the visitor walking in stops here and stands
// idle until its meal or its visit is over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace fairground {

class NPCBehaviourNew;

class AIStoper : public engine::Component {
 public:
  engine::Ref<NPCBehaviourNew> NPC;  // the last visitor that entered

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace fairground
