// The avatar's second, small detector: stepping onto an establishment's upgrade pad opens its
// fuel and upgrade menu and hides the joystick's stick.
#pragma once

#include "engine/core/Component.h"

namespace fairground {

class ObjectDetector2 : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace fairground
