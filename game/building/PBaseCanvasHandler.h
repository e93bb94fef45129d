// The floating cost panel above a build site (and a decoration site): it shows the cash still
// to pay and keeps itself turned so the player can read it.
#pragma once

#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace fairground {

class PBaseCanvasHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> playerCam;
  engine::Ref<engine::Text> costText;
  bool lookPlayer = false;    // turn about the vertical to face the camera every frame
  bool propertyBase = false;  // set by the build site that made this panel

  void Start() override;
  void Update() override;
};

}  // namespace fairground
